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
  return 2.0 * std::fabs(d.R) <= Cell_ && d.X >= -edge && d.X < edge && d.Y >= -edge && d.Y < edge;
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
  for (std::uint32_t i = 0; i < count; ++i) {
    largestR = std::max(largestR, std::fabs(discs[i].R));
    extent = std::max({extent, std::fabs(discs[i].X), std::fabs(discs[i].Y)});
  }
  // Cells of twice the largest radius at least, or of the extent's share
  // when every radius is zero; then coarser until the cells are few enough
  // for the circles.
  double cell = PowerAtOrAbove(largestR > 0.0 ? 2.0 * largestR : std::max(extent, 1.0) / 64.0);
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
