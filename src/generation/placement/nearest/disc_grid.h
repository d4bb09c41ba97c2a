// A square grid over the placed circles, each filed by its centre, so that a
// search near a point looks only at the circles that can reach it. The grid
// lies around the origin and is built anew, larger, when a centre falls
// beyond its edge, and coarser when a radius outgrows its cells (twice a
// cell) or the cells would outnumber the circles by far.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "generation/placement/nearest/nearest_rule.h"

namespace samplegen::nearest {

class TDiscGrid {
 public:
  // Forgets every circle; the next Add sizes the grid afresh.
  void Clear();
  // Files circle `index` of `discs` (all before it are filed).
  void Add(const std::vector<TDisc>& discs, std::uint32_t index);

  // Calls visit(j) for every filed circle whose centre lies within `reach`
  // of (x, y) in each coordinate, and more; stops at, and returns, the
  // first true visit returns.
  template <typename TVisit>
  bool AnyNear(double x, double y, double reach, TVisit&& visit) const;

 private:
  void Rebuild(const std::vector<TDisc>& discs, std::uint32_t count);
  std::int64_t CellOf(double v) const {
    return static_cast<std::int64_t>(std::floor(v / Cell_)) + Half_;
  }
  bool Fits(const TDisc& d) const;

  // Invariant: every filed centre lies in [-Half_ Cell_, Half_ Cell_)^2;
  // Head_[row * 2 Half_ + column] starts the chain of its cell's circles,
  // Next_[i] continues it (-1 ends it); Cell_ is a power of two of at least
  // half every filed |R|.
  double Cell_ = 0.0;
  std::int64_t Half_ = 0;
  std::vector<std::int32_t> Head_;
  std::vector<std::int32_t> Next_;
};

template <typename TVisit>
bool TDiscGrid::AnyNear(double x, double y, double reach, TVisit&& visit) const {
  if (Half_ == 0 || !(reach >= 0.0)) return false;
  // Widened a little, so that the rounding of x - reach cannot leave out a
  // centre right at the edge of a cell.
  const double pad = reach + 0x1p-30 * (std::fabs(x) + std::fabs(y) + reach);
  const std::int64_t side = 2 * Half_;
  auto clampCell = [side](double v) {
    if (!(v > 0.0)) return std::int64_t{0};
    if (v >= static_cast<double>(side - 1)) return side - 1;
    return static_cast<std::int64_t>(v);
  };
  const std::int64_t x0 = clampCell(std::floor((x - pad) / Cell_) + static_cast<double>(Half_));
  const std::int64_t x1 = clampCell(std::floor((x + pad) / Cell_) + static_cast<double>(Half_));
  const std::int64_t y0 = clampCell(std::floor((y - pad) / Cell_) + static_cast<double>(Half_));
  const std::int64_t y1 = clampCell(std::floor((y + pad) / Cell_) + static_cast<double>(Half_));
  for (std::int64_t row = y0; row <= y1; ++row) {
    for (std::int64_t col = x0; col <= x1; ++col) {
      for (std::int32_t j = Head_[static_cast<std::size_t>(row * side + col)]; j >= 0;
           j = Next_[static_cast<std::size_t>(j)]) {
        if (visit(static_cast<std::uint32_t>(j))) return true;
      }
    }
  }
  return false;
}

}  // namespace samplegen::nearest
