// A square grid over the known circles: each is filed in every cell that its
// disk of radius sqrt(rho^2 + Delta) can reach, padded for the rotated
// direction's error, so a trial point need only look at the circles of its
// cell; a point outside the grid is clear of every circle.
//
// It is kept from call to call while the list only grows: reaches are worked
// out for a radius GridRadius_ at least the new circle's, which bounds them
// for every smaller one, and for a K at least the call's. A larger radius or
// K, a list that changed otherwise, or a circle beyond the grid's edge has it
// built anew. K and Delta are the margin argument's (fast_placer.cpp, [1]);
// the grid is its superset of candidates [2].
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <unordered_map>
#include <vector>

#include "generation/placement/known_circles.h"
#include "generation/placement/margins.h"

namespace samplegen {

class TCircleGrid {
 public:
  // The known circles changed otherwise than by growing.
  void Invalidate() {
    Valid_ = false;
    LargestRadius_ = -std::numeric_limits<double>::infinity();
  }
  // Files every known circle for a new circle of radius r, with a K of at
  // least `bound` for a sweep starting from `start`; builds the grid anew
  // where it must.
  void Sync(const TKnownCircles& known, double r, double bound, double start);

  // K and Delta while the grid lasts.
  double Bound() const { return Bound_; }
  double Delta() const { return Delta_; }

  // An entry of a cell names a circle, with Faint set for one of radius 0 or
  // less: it overlaps only new circles larger than minus its radius.
  static constexpr std::uint32_t Faint = std::uint32_t{1} << 31;
  // The circles filed in the cell of (x, y), none outside the grid: first
  // the others, in an order the caller may change, then the faint ones,
  // their radii descending, in that order. For a new radius small beside the
  // cells, a crowded cell gives those of the part of it that holds (x, y)
  // only, those that can reach that part.
  std::span<std::uint32_t> CellAt(double x, double y) {
    if (!(x >= Origin_ && x < End_ && y >= Origin_ && y < End_)) return {};
    const std::size_t index = Index(y) * Side_ + Index(x);
    std::vector<std::uint32_t>& cell = Cells_[index];
    if (cell.size() >= CrowdedFrom && Radius_ <= FineUpTo_) return PartAt(index, x, y);
    return {cell.data(), cell.size()};
  }

  // A cell listing this many circles is crowded: it is cut into parts the
  // first time a small new circle asks for it.
  static constexpr std::size_t CrowdedFrom = 512;
  // A crowded cell is cut into Parts x Parts parts; at most MaxCut cells
  // are, which bounds the memory the parts take.
  static constexpr std::size_t Parts = 8;
  static constexpr std::size_t MaxCut = 1024;

  // The geometry, for tests: cells of CellSize() from Origin() in x and y,
  // reaches worked out for a new radius of GridRadius().
  double Origin() const { return Origin_; }
  double GridRadius() const { return GridRadius_; }
  double CellSize() const { return CellSize_; }

 private:
  // How far circle i can reach for a new circle of radius at most `radius`;
  // negative when it never overlaps one.
  double Reach(const TKnownCircles& known, std::size_t i, double radius) const;
  // A crowded cell's own lists, for new radii up to Radius: part (a, b)
  // lists, in the cell's order, the cell's circles whose reach for Radius
  // touches the part.
  struct TParts {
    double Radius = 0.0;
    double X0 = 0.0, Y0 = 0.0;  // the cell's corner
    std::vector<std::vector<std::uint32_t>> Lists;
  };
  // Puts an entry into a cell's or a part's list, keeping its order: mostly
  // an ordinary circle into a list without faint ones, at its end.
  static void Insert(const TKnownCircles& known, std::vector<std::uint32_t>& list,
                     std::uint32_t entry) {
    if (entry < Faint && (list.empty() || list.back() < Faint)) {
      list.push_back(entry);
    } else {
      InsertInOrder(known, list, entry);
    }
  }
  static void InsertInOrder(const TKnownCircles& known, std::vector<std::uint32_t>& list,
                            std::uint32_t entry);
  // Lists an entry of a crowded cell in the parts it reaches.
  void FilePart(const TKnownCircles& known, TParts& parts, std::uint32_t entry);
  std::span<std::uint32_t> PartAt(std::size_t index, double x, double y);
  // The part column or row of a coordinate in a cell from `origin`.
  std::size_t PartIndex(double v, double origin) const {
    const double g = (v - origin) * PartScale_;
    if (!(g > 0.0)) return 0;
    return std::min(static_cast<std::size_t>(g), Parts - 1);
  }
  bool File(const TKnownCircles& known, std::size_t i);
  void Rebuild(const TKnownCircles& known, double r, double bound, double start);
  // Lays out cells over [-half, half)^2 with K of at least `bound`, and files
  // every known circle; false when one reaches past the edge.
  bool Lay(const TKnownCircles& known, double half, double mean, double bound, double start);
  // The cell column or row of a coordinate, clamped to the grid.
  std::size_t Index(double v) const {
    const double g = (v - Origin_) * Scale_;
    if (!(g > 0.0)) return 0;
    // Truncation is the floor here, and no call to floor() without SSE4.1.
    return std::min(static_cast<std::size_t>(g), Side_ - 1);
  }

  // Invariant while Valid_: circles 0..Filed_-1 are filed in every cell
  // their reach (for GridRadius_ >= every radius asked for since the build,
  // and Bound_) touches; every filed circle's reach lies inside
  // [Origin_, End_)^2; Delta_ = MarginFactor Bound_^2; Bound_ bounds every
  // magnitude a march meets while no radius above GridRadius_ comes.
  bool Valid_ = false;
  double Bound_ = 0.0;
  double Delta_ = 0.0;
  double GridRadius_ = 0.0;
  double LargestRadius_ = -std::numeric_limits<double>::infinity();
  std::size_t Side_ = 1;
  double Origin_ = 0.0;
  double End_ = 0.0;
  double CellSize_ = 1.0;
  double Scale_ = 1.0;
  std::size_t Filed_ = 0;
  // Cell (x, y) is Cells_[y * Side_ + x]; cells are never given back, so
  // their lists keep the room they have grown to. A cell lists its faint
  // circles last, by radius descending: a new circle of radius r stops at
  // the first of them with R + r <= 0, so the faint circles that pile up in
  // a hole (every circle of negative radius goes to the same few gaps near
  // the origin) cost nothing to the ones they cannot overlap.
  std::vector<std::vector<std::uint32_t>> Cells_;
  // Invariant: Crowded_[index] says that Parts_[index] lists, for its
  // Radius, every circle of cell `index` (File adds to both; Lay clears
  // both); a part serves radii up to its Radius. Radius_ is this call's new
  // radius, and PartRadius_ >= Radius_ the parts' radius for it, worked out
  // when first needed (0 until then).
  const TKnownCircles* Known_ = nullptr;
  double Radius_ = 0.0;
  double FineUpTo_ = 0.0;
  double PartRadius_ = 0.0;
  double PartScale_ = 1.0;
  std::vector<bool> Crowded_;
  std::unordered_map<std::size_t, TParts> Parts_;
};

}  // namespace samplegen
