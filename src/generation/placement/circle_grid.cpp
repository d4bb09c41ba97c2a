#include "generation/placement/circle_grid.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "generation/placer.h"

namespace samplegen {

namespace {

// Tuning only; no result depends on these: at most GridMaxSide cells to a
// side, or GridSidePerRoot times the root of the number of circles where
// that is more (each rebuild clears them all, so a small list keeps a small
// grid, and a cluster of thousands still gets cells about a circle wide), but
// never more than GridMaxCells cells, each a list of its own (so that a
// cluster of a million keeps its grid within some fifty megabytes), and
// a grid radius GridHeadroom of the largest radius above it (of
// GridHeadroomFloor at least, not of 1: circles of 0.01 would get cells fifty
// times their width), so that slightly larger circles keep the grid.
constexpr double GridMaxSide = 48.0;
constexpr double GridSidePerRoot = 4.0;
constexpr double GridMaxCells = 1 << 21;
constexpr double GridHeadroom = 0.5;
constexpr double GridHeadroomFloor = 0.01;
// A crowded cell is cut into parts for new radii up to PartRadiusMost of a
// cell (for larger ones its parts would list nearly all of it), each part
// made for a radius of at least PartRadiusFloor of a cell.
constexpr double PartRadiusMost = 0.125;
constexpr double PartRadiusFloor = 1.0 / 64;

}  // namespace

double TCircleGrid::Reach(const TKnownCircles& known, std::size_t i, double radius) const {
  const double rho = known.R(i) + radius;
  if (!(rho > 0.0)) return -1.0;
  return std::sqrt(rho * rho + Delta_) * (1.0 + ReachPad) + ReachPad * Bound_;
}

void TCircleGrid::InsertInOrder(const TKnownCircles& known, std::vector<std::uint32_t>& list,
                                std::uint32_t entry) {
  const auto isFaint = [](std::uint32_t e) { return (e & Faint) != 0; };
  // Before the faint ones, or among them after those of radius R or more.
  const double R = known.R(entry & ~Faint);
  const auto tail =
      std::partition_point(list.begin(), list.end(), [&](std::uint32_t e) { return !isFaint(e); });
  const auto at = isFaint(entry) ? std::partition_point(
                                       tail, list.end(),
                                       [&](std::uint32_t e) { return known.R(e & ~Faint) >= R; })
                                 : tail;
  list.insert(at, entry);
}

void TCircleGrid::FilePart(const TKnownCircles& known, TParts& parts, std::uint32_t entry) {
  // [2] within the cell: a circle is listed in every part its reach for the
  // parts' radius touches, found by the same rounding as a point's part.
  const std::size_t i = entry & ~Faint;
  const double reach = Reach(known, i, parts.Radius);
  if (reach < 0.0) return;  // overlaps no new circle this small
  const double cx = known.X(i), cy = known.Y(i);
  const std::size_t a0 = PartIndex(cx - reach, parts.X0), a1 = PartIndex(cx + reach, parts.X0);
  const std::size_t b0 = PartIndex(cy - reach, parts.Y0), b1 = PartIndex(cy + reach, parts.Y0);
  for (std::size_t b = b0; b <= b1; ++b) {
    for (std::size_t a = a0; a <= a1; ++a) Insert(known, parts.Lists[b * Parts + a], entry);
  }
}

bool TCircleGrid::File(const TKnownCircles& known, std::size_t i) {
  const double reach = Reach(known, i, GridRadius_);
  if (reach < 0.0) return true;  // never overlaps: filed nowhere
  const double x = known.X(i);
  const double y = known.Y(i);
  if (!(x - reach >= Origin_ && x + reach < End_ && y - reach >= Origin_ && y + reach < End_)) {
    return false;
  }
  const std::size_t x0 = Index(x - reach), x1 = Index(x + reach);
  const std::size_t y0 = Index(y - reach), y1 = Index(y + reach);
  const std::uint32_t entry = static_cast<std::uint32_t>(i) | (known.R(i) > 0.0 ? 0 : Faint);
  const bool anyCut = !Parts_.empty();
  for (std::size_t row = y0; row <= y1; ++row) {
    for (std::size_t col = x0; col <= x1; ++col) {
      const std::size_t index = row * Side_ + col;
      Insert(known, Cells_[index], entry);
      if (anyCut && Crowded_[index]) FilePart(known, Parts_[index], entry);
    }
  }
  return true;
}

void TCircleGrid::Rebuild(const TKnownCircles& known, double r, double bound, double start) {
  LargestRadius_ = std::max(LargestRadius_, r);
  GridRadius_ =
      LargestRadius_ + GridHeadroom * std::max(GridHeadroomFloor, std::fabs(LargestRadius_));
  // The margin is a hair beside a reach: the extent takes the reaches
  // without it, plus one.
  double extent = 1.0;
  double reaches = 0.0;
  std::size_t count = 0;
  for (std::size_t i = 0; i < known.Count(); ++i) {
    const double rho = known.R(i) + GridRadius_;
    if (!(rho > 0.0)) continue;
    extent = std::max(extent, std::max(std::fabs(known.X(i)), std::fabs(known.Y(i))) + rho + 1.0);
    reaches += rho;
    ++count;
  }
  const double mean = count > 0 ? reaches / static_cast<double>(count) : 1.0;
  // Room to grow, cells about as wide as a reach. Where the margin is wider
  // than the one added to the extent (a large K beside small circles), a
  // circle would reach past the edge: the grid is then made twice as wide.
  double half = 2.0 * extent + 4.0 * mean;
  while (!Lay(known, half, mean, bound, start)) half *= 2.0;
}

bool TCircleGrid::Lay(const TKnownCircles& known, double half, double mean, double bound,
                      double start) {
  const double most = std::min(
      std::max(GridMaxSide, GridSidePerRoot * std::sqrt(static_cast<double>(known.Count()))),
      std::sqrt(GridMaxCells));
  Side_ = static_cast<std::size_t>(std::clamp(std::ceil(2.0 * half / mean), 1.0, most));
  CellSize_ = 2.0 * half / static_cast<double>(Side_);
  Scale_ = 1.0 / CellSize_;
  Origin_ = -half;
  End_ = Origin_ + CellSize_ * static_cast<double>(Side_);
  // Every circle filed lies in the grid, so while no circle with a larger
  // radius than GridRadius_ comes, and the sweeps start from `start`, K
  // stays below this.
  Bound_ = std::max(bound, std::numbers::sqrt2 * half +
                               std::max(0.0, std::max(known.MaxR(), GridRadius_) + GridRadius_) +
                               start + 1.0);
  Delta_ = MarginFactor * Bound_ * Bound_;
  const std::size_t cells = Side_ * Side_;
  if (Cells_.size() < cells) Cells_.resize(cells);
  for (std::size_t cell = 0; cell < cells; ++cell) Cells_[cell].clear();
  Parts_.clear();
  Crowded_.assign(cells, false);
  // Parts pay only for new radii well below a cell.
  FineUpTo_ = PartRadiusMost * CellSize_;
  PartScale_ = static_cast<double>(Parts) / CellSize_;
  Valid_ = false;
  for (std::size_t i = 0; i < known.Count(); ++i) {
    if (!File(known, i)) return false;
  }
  Filed_ = known.Count();
  Valid_ = true;
  return true;
}

std::span<std::uint32_t> TCircleGrid::PartAt(std::size_t index, double x, double y) {
  if (PartRadius_ == 0.0) {
    // Parts serve radii up to PartRadiusFloor of a cell times a power of
    // two, at or above this call's: doubled exactly, never rounded below it.
    PartRadius_ = PartRadiusFloor * CellSize_;
    while (PartRadius_ < Radius_) PartRadius_ *= 2.0;
  }
  if (!Crowded_[index] && Parts_.size() >= MaxCut) {
    std::vector<std::uint32_t>& cell = Cells_[index];
    return {cell.data(), cell.size()};
  }
  TParts& parts = Parts_[index];
  if (!Crowded_[index] || parts.Radius < PartRadius_) {
    // Made for this radius from the whole cell, in its order; File keeps
    // them up to date from then on.
    Crowded_[index] = true;
    parts.Radius = PartRadius_;
    parts.X0 = Origin_ + CellSize_ * static_cast<double>(index % Side_);
    parts.Y0 = Origin_ + CellSize_ * static_cast<double>(index / Side_);
    parts.Lists.resize(Parts * Parts);
    for (std::vector<std::uint32_t>& list : parts.Lists) list.clear();
    for (const std::uint32_t entry : Cells_[index]) FilePart(*Known_, parts, entry);
  }
  std::vector<std::uint32_t>& list =
      parts.Lists[PartIndex(y, parts.Y0) * Parts + PartIndex(x, parts.X0)];
  return {list.data(), list.size()};
}

void TCircleGrid::Sync(const TKnownCircles& known, double r, double bound, double start) {
  Known_ = &known;
  Radius_ = r;
  PartRadius_ = 0.0;
  if (!Valid_ || r > GridRadius_ || bound > Bound_) {
    Rebuild(known, r, bound, start);
    return;
  }
  for (; Filed_ < known.Count(); ++Filed_) {
    if (!File(known, Filed_)) {
      Rebuild(known, r, bound, start);
      return;
    }
  }
}

}  // namespace samplegen
