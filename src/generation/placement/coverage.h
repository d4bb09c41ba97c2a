// A certificate that the inside of the cluster is covered: for a new radius
// and a direction, a distance below which every trial point of that
// direction lies inside some placed circle for certain, so its march may
// start there instead of crossing the cluster again (claim [8] of
// fast_placer.cpp).
//
// Polar cells tile the plane: ring k holds the points at distances [k s,
// (k + 1) s] from the origin, cut into equal angles, as few as keep a cell
// no wider than s: Sectors q_k of them, so that sector a of the plane's
// Sectors holds cells a q_k .. a q_k + q_k - 1, or where the ring is short,
// Sectors / 2^j, a cell then holding 2^j sectors. A circle
// certifies a cell for every new radius r above G - R + its margin, G
// bounding the distance of the cell's points from the circle's centre (its
// farthest corner, and the outer arc's bulge past the corners): a new
// circle of radius r then overlaps that one circle wherever its centre falls
// in the cell. Each cell keeps the least of a few radius levels that some
// filed circle certifies it for. Circles are only added, so the levels only
// fall, and what was certified stays certified. For each level and sector a
// cursor walks the rings outwards past the cells certified at that level,
// never back; the certified distance is s times its ring. A march that
// circles carried past a hole asks the summary again from the ring it stands
// in, for the rings certified beyond the hole (Skip). A new radius takes
// the highest level at or below it: a hole that only a smaller circle fits
// stays open to it, since it keeps the smaller levels' cursors of its sector
// behind it, and a hole holds back only its own sector.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "generation/placement/known_circles.h"
#include "generation/placement/margins.h"

namespace samplegen {

class TCoverage {
 public:
  // Levels 0 .. LevelCount, LevelStep() apart; a cell certified at none
  // holds NotCovered.
  static constexpr std::uint32_t LevelCount = 32;
  static constexpr std::uint8_t NotCovered = 255;
  static constexpr std::uint32_t Sectors = 4096;
  // A level for radii no level serves (negative, or before any layout).
  static constexpr int NoLevel = -1;
  // Below this many circles a march crosses so few that the certificate
  // does not pay.
  static constexpr std::size_t DefaultFrom = 512;

  // Laid out once `from` circles are known.
  explicit TCoverage(std::size_t from = DefaultFrom) : From_(from) {}

  // The known circles changed otherwise than by growing.
  void Invalidate() { Built_ = false; }
  // Files the known circles not filed yet; lays the cells out once the
  // circles are many enough, and adds rings as the cluster grows.
  void Sync(const TKnownCircles& known);

  // The level that serves a new radius r: the highest at or below it.
  [[nodiscard]] int LevelOf(double r) const;
  // The certified distance at a level for every direction from h0 to h1
  // (h0 <= h1 < h0 + 2 pi, any turn of the angles): every trial point of
  // those directions whose trial distance is below it lies inside a filed
  // circle for certain, for every new radius the level serves. Zero for
  // NoLevel.
  [[nodiscard]] double Start(int level, double h0, double h1);

  // The sectors of every angle within CoverAngle of the directions h0 .. h1
  // (as Start takes them): `Count` of them from `First`, turning.
  struct TSectors {
    std::uint32_t First = 0;
    std::uint32_t Count = 0;
  };
  [[nodiscard]] static TSectors SectorsOf(double h0, double h1);
  // How far past t the certificate holds the directions of `sectors` at a
  // level: every trial point of theirs whose trial distance lies between t
  // and the distance returned is held for certain. At most t where the ring
  // at t is not certified there, or for NoLevel.
  [[nodiscard]] double Skip(int level, TSectors sectors, double t) const {
    if (level == NoLevel) return t;
    // [8]: a trial point at trial distance t or beyond lies at least t (1 -
    // 2^-51) from the origin, so in ring `from` or further out; truncation
    // is the floor of this positive value.
    const double ringAt = t * SkipScale_;
    if (!(ringAt >= 0.0 && ringAt < static_cast<double>(Rings_.size()))) return t;
    const auto from = static_cast<std::uint32_t>(ringAt);
    // Mostly the march stands in a ring its sector does not certify.
    if (Summary_[sectors.First * RingRoom_ + from] > level) return t;
    return SkipFrom(static_cast<std::uint8_t>(level), sectors, from, t);
  }

  // The least level at which a circle of radius R certifies a cell whose
  // points lie within `farthest` of its centre (NotCovered for none).
  [[nodiscard]] std::uint8_t LevelFor(double farthest, double R) const;

  // The geometry, for tests.
  bool Built() const { return Built_; }
  double CellSize() const { return CellSize_; }
  double LevelStep() const { return LevelStep_; }
  double TopLevel() const { return TopLevel_; }
  std::size_t Rings() const { return Rings_.size(); }
  std::size_t RingCells(std::size_t k) const { return Rings_[k].Cells; }
  double RingWidth(std::size_t k) const { return Rings_[k].Width; }
  std::uint8_t CellLevel(std::size_t k, std::size_t cell) const {
    return Levels_[Rings_[k].Offset + cell];
  }
  std::uint8_t SectorLevel(std::size_t k, std::uint32_t sector) const {
    return Summary_[sector * RingRoom_ + k];
  }

 private:
  struct TRing {
    std::size_t Offset;  // of its first cell in Levels_
    // A ring of few cells gives each cell Span sectors, one of many gives
    // each sector PerSector cells: Cells = Sectors PerSector / Span, with
    // one of the two 1 and Span a power of two.
    std::uint32_t PerSector;
    std::uint32_t Span;
    std::size_t Cells;
    double Width;     // of a cell in angle, 2 pi / Cells
    double Cos, Sin;  // of Width
    double Bulge;     // bounds how far a cell's points lie beyond its corners' trapezoid
  };
  void Build(const TKnownCircles& known);
  // Adds rings up to `rings`; false when that would pass MaxCells.
  bool AddRings(std::size_t rings);
  void File(const TKnownCircles& known, std::size_t i, std::size_t fromRing);
  // Moves a cursor, the ring it stands at, past every ring of its sector
  // certified at `level`.
  void Advance(std::uint32_t& ring, std::uint32_t sector, std::uint8_t level) const;
  // Brings the summary of ring k up to its cells for the sectors of `group`:
  // sector `group` when a sector has cells of its own, else the Span sectors
  // of cell `group`.
  void Summarize(std::size_t k, std::size_t group);
  double SectorStart(int level, std::uint32_t sector);
  double SkipFrom(std::uint8_t level, TSectors sectors, std::uint32_t from, double t) const;

  // Invariant while Built_: Levels_[Rings_[k].Offset + c], for cell c of
  // ring k, is at most the least j with j LevelStep_ > G - R + margin over
  // circles 0..Filed_-1 (NotCovered for none); the cell is certified at
  // levels j and up. Cursors_[level * Sectors + a] is a ring such that every
  // cell that sector a overlaps in the rings before it is certified at that
  // level; it never passes the last ring.
  // Summary_[a * RingRoom_ + k] is the largest level of the cells of ring k
  // that sector a overlaps (NotCovered for rings not laid out): a cursor
  // reads the rings of its sector one after another there.
  std::size_t From_;
  bool Built_ = false;
  double CellSize_ = 1.0;
  double LevelStep_ = 0.25;
  double InverseLevelStep_ = 4.0;
  double SkipScale_ = 1.0;  // (1 - CoverPad) / CellSize_
  double TopLevel_ = 4.0;
  std::size_t Filed_ = 0;
  std::vector<TRing> Rings_;
  std::vector<std::uint8_t> Levels_;
  std::vector<std::uint32_t> Cursors_;
  std::size_t RingRoom_ = 0;
  std::vector<std::uint8_t> Summary_;
};

}  // namespace samplegen
