#include "generation/placement/nearest/disc_grid.h"

#include <algorithm>

namespace samplegen::nearest {

namespace {

// Cells per circle at most, and at least this many cells' room whatever the
// count: a grid of a few circles spread wide stays small.
constexpr std::int64_t CellsPerCircle = 4;
constexpr std::int64_t CellsAtLeast = 1024;

// The power of two at or above v > 0.
double PowerAtOrAbove(double v) {
  int e = 0;
  const double f = std::frexp(v, &e);  // v = f 2^e, f in [0.5, 1)
  return f == 0.5 ? std::ldexp(1.0, e - 1) : std::ldexp(1.0, e);
}

}  // namespace

void TDiscGrid::Clear() {
  Cell_ = 0.0;
  Half_ = 0;
  Head_.clear();
  Next_.clear();
}

bool TDiscGrid::Fits(const TDisc& d) const {
  const double edge = Cell_ * static_cast<double>(Half_);
  return std::fabs(d.R) <= 2.0 * Cell_ && d.X >= -edge && d.X < edge && d.Y >= -edge && d.Y < edge;
}

void TDiscGrid::Add(const std::vector<TDisc>& discs, std::uint32_t index) {
  const TDisc& d = discs[index];
  if (Half_ == 0 || !Fits(d)) {
    Rebuild(discs, index + 1);
    return;
  }
  Next_.push_back(-1);
  const std::size_t cell = static_cast<std::size_t>(CellOf(d.Y) * 2 * Half_ + CellOf(d.X));
  Next_[index] = Head_[cell];
  Head_[cell] = static_cast<std::int32_t>(index);
}

void TDiscGrid::Rebuild(const std::vector<TDisc>& discs, std::uint32_t count) {
  double largestR = 0.0;
  double extent = 0.0;
  std::vector<double> sizes(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    sizes[i] = std::fabs(discs[i].R);
    largestR = std::max(largestR, sizes[i]);
    extent = std::max({extent, std::fabs(discs[i].X), std::fabs(discs[i].Y)});
  }
  // A search reaches about a circle's radius and the largest radius round
  // a point. Cells of four times the median radius hold a few circles
  // each; half the largest at least, so that no search spans more than a
  // few cells a side; of the extent's share when every radius is zero;
  // then coarser until the cells are few enough for the circles. The
  // median, not the largest, so that one outlier does not make every cell
  // four times as full.
  const auto middle = sizes.begin() + static_cast<std::ptrdiff_t>(count / 2);
  std::nth_element(sizes.begin(), middle, sizes.end());
  const double size = std::max(4.0 * *middle, largestR / 2.0);
  double cell = PowerAtOrAbove(size > 0.0 ? size : std::max(extent, 1.0) / 64.0);
  const std::int64_t room =
      std::max<std::int64_t>(CellsAtLeast, CellsPerCircle * static_cast<std::int64_t>(count));
  std::int64_t half = 1;
  for (;;) {
    half = 1;
    // Twice the extent's cells, so that a growing cluster keeps its grid a while.
    while (static_cast<double>(half) * cell <= 2.0 * extent) half *= 2;
    if ((2 * half) * (2 * half) <= room) break;
    cell *= 2.0;
  }
  Cell_ = cell;
  Half_ = half;
  Head_.assign(static_cast<std::size_t>(4 * half * half), -1);
  Next_.assign(count, -1);
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::size_t c =
        static_cast<std::size_t>(CellOf(discs[i].Y) * 2 * Half_ + CellOf(discs[i].X));
    Next_[i] = Head_[c];
    Head_[c] = static_cast<std::int32_t>(i);
  }
}

}  // namespace samplegen::nearest
