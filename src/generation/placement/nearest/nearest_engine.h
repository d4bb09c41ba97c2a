// The continuous rule as the tool runs it: the same answer, to the bit, as
// trying every candidate against every circle (nearest_rule.h), but looking
// only at the circles whose free arcs can hold a point nearer than the best
// found so far. The argument is in nearest_engine.cpp.
//
// Its parts, each with one job:
//   nearest_rule.h  the candidates, the free test and the order, shared with the tests
//   TDiscGrid       disc_grid.h   which circles lie near a point
//   TArcBound       arc_bound.h   how near the origin a circle's free arcs come
//   levels          here          for each of a few radii, the circles by that bound
//   HeapPush, ...   quad_heap.h   the levels' queues
//   TShelves        shelves.h     the levels' entries set aside by radius
//   TNeighbours     neighbours.h  the circles around each circle
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <vector>

#include "generation/nearest_placer.h"
#include "generation/placement/nearest/arc_bound.h"
#include "generation/placement/nearest/disc_grid.h"
#include "generation/placement/nearest/nearest_rule.h"
#include "generation/placement/nearest/neighbours.h"
#include "generation/placement/nearest/quad_heap.h"
#include "generation/placement/nearest/shelves.h"

namespace samplegen::nearest {

class TNearestEngine final : public TNearestPlacer {
 public:
  TPoint Place(const TCircleList& circles, double r) override;

  // Circles given their exact evaluation in the last Place; for the tests
  // and the benchmark's account of where the time goes.
  std::size_t Evaluated() const { return Evaluated_; }

 private:
  // A circle's place in a level's queue: a lower bound, at the level's
  // radius, of the distance from the origin of any point of its inflated
  // circle that is free. An entry made before later circles came still
  // bounds it from below, as a circle's free arcs only shrink.
  struct TEntry {
    double Key;
    std::uint32_t Circle;
    std::uint32_t Born;  // the circles placed when the key was worked out, or Unevaluated
    TRunEnds Ends;       // TArcBound's, to bound the circle at the radius asked
  };
  // The queues' order: the least Key leaves first. A type rather than a
  // function, so that the heap's comparisons are inlined.
  struct TEarlier {
    bool operator()(const TEntry& a, const TEntry& b) const { return a.Key < b.Key; }
  };
  // Entries set aside by a radius, on Shelves shelves a set, ShelvesPerStep
  // to the levels' step over four steps' worth, since a radius takes the
  // level below its own when the levels have run out; the last shelf holds
  // every radius above too. ShelfOf never puts a radius below a smaller
  // one's. Invariant: an entry on a Buried shelf has a circle covered whole
  // from a radius at or below that shelf's ([4]); an entry on a Waiting
  // shelf, a circle with no inflated circle up to a radius at or above that
  // shelf's ([4']). So a radius asked need look only at the Buried shelves
  // from its own up and the Waiting ones from its own down.
  static constexpr std::size_t ShelvesPerStep = 64;
  static constexpr std::size_t Shelves = 256;
  using TShelfSet = TShelves<TEntry, TEarlier, Shelves>;
  struct TLevel {
    double Value = 0.0;  // the level's radius v
    // Heaps (quad_heap.h), least Key first: Rising holds the entries whose
    // keys bound their circles at every radius from v up as they stand
    // ([3'']), Queue the others, whose keys fall by r - v.
    std::vector<TEntry> Queue;
    std::vector<TEntry> Rising;
    std::unique_ptr<TShelfSet> Buried;  // null until an entry goes there
    std::unique_ptr<TShelfSet> Waiting;
    std::uint32_t Seen = 0;  // the circles taken in
  };
  // Where an entry lies: one of the queues, or a shelf of one of the sets;
  // and its key less the fall its place allows at the radius asked.
  struct TPlace {
    std::vector<TEntry>* Heap = nullptr;  // null: a shelf
    TShelfSet* Set = nullptr;
    std::size_t Shelf = 0;
    double Lead = 0.0;
  };

  void Reset();
  void Sync(const TCircleList& list);
  void Remember(const TDisc& disc);
  // Circle j marks, in LastNear_, each circle whose inflated circle it can
  // reach at some level radius up to MarkV_ ([6]).
  void Mark(std::uint32_t j);
  // Every circle back in every queue, stale.
  void Refill();
  // Every circle in the level's queue, stale.
  void Fill(TLevel& level);
  // The circles placed since the level last took circles in, stale.
  void CatchUp(TLevel& level);
  // Circle i's entry at a level before its bound is worked out: the
  // nearest any point of its inflated circle can come, |C| - R - v.
  TEntry Unworked(std::uint32_t i, const TLevel& level) const;
  void Push(TLevel& level, const TEntry& entry);
  // The shelf for radius x at the level (any x; those below v go first).
  std::size_t ShelfOf(const TLevel& level, double x) const;
  // Where the entry with the least lead lies, of the queues, the Buried
  // shelves from `own` up and the Waiting ones up to `own`, the keys but
  // those of Rising lowered by `fall`; false when all are empty.
  bool Front(TLevel& level, std::size_t own, double fall, TPlace& at) const;
  static const TEntry& EntryAt(const TPlace& at);
  static void Take(const TPlace& at);
  // Sets the entry aside, on the Buried shelf of its circle's BuriedFrom_,
  // or on the Waiting shelf of -R, once the Place that found it so is over
  // (Shelve).
  void Park(const TEntry& entry);
  void Wait(const TEntry& entry);
  void Shelve(TLevel& level);
  // A level at or below r, made when there is room; null when there is none
  // whose bounds hold for r.
  TLevel* LevelFor(double r);
  // The arcs' tolerance at level radius v in this epoch ([3]).
  double ArcTolerance(double v) const;
  // The bound of circle i at level radius v; +inf when no point of its
  // inflated circle can ever be free again at v or above.
  double Bound(std::uint32_t i, double v, TRunEnds& ends);
  // A lower bound at r >= v of the distance of any candidate circle i
  // holds ([3']), from its entry at v; +inf when it holds none.
  double BoundAt(const TEntry& entry, double v, double r) const;
  bool IsFree(double x, double y, double r, double tol) const;
  // Every candidate of circle i for radius r that beats `best`, tested.
  void Evaluate(std::uint32_t i, double r, double tol, TSpot& best);
  // Whether the entry's key is still the bound Bound would give: no circle
  // placed since covers the point of the circle's inflated circle that the
  // key measures.
  bool StillBound(const TEntry& entry, double v) const;

  // Levels at most; past them a radius takes the level below it.
  static constexpr std::size_t LevelsAtMost = 32;

  // Invariant: Discs_ holds the list's circles in order (Last_ its last one
  // under stamp Stamp_); every circle below a level's Seen with a point that
  // can be free at the level's radius has an entry in one of that level's
  // queues whose key bounds it from below, or one on its shelves as TLevel
  // says (Fill and CatchUp take in each circle not yet known covered whole
  // there, only a bound of +inf takes it out, Place catches the level up
  // before it pops, and shelves what it sets aside once it has done).
  // Whether an entry is current is a hint only: an entry taken for current
  // by mistake is merely evaluated.
  std::vector<TDisc> Discs_;
  // The lowest level radius at which each circle was found covered whole in
  // this epoch (+inf: none): it holds nothing there or above.
  std::vector<double> BuriedFrom_;
  // Invariant: for every circle j >= MarkFrom_ and every earlier circle c
  // whose centre lies within R_j + R_c + 2 MarkV_ of j's, LastNear_[c] >= j
  // (0: no mark).
  static constexpr std::uint32_t NoMarks = 0xFFFFFFFF;
  std::vector<std::uint32_t> LastNear_;
  // For each circle c >= MarkFrom_, every circle that marked it or that it
  // marked: those within (R_j + R_c + 2 MarkV_) (1 + ReachPad) of it.
  TNeighbours Around_;
  double MarkV_ = 0.0;
  std::uint32_t MarkFrom_ = NoMarks;
  TDiscGrid Grid_;
  // The circle of least |C| - R, and that gap: the one whose disc keeps
  // the origin off the most radii.
  std::uint32_t OriginCover_ = 0;
  double OriginGap_ = std::numeric_limits<double>::infinity();
  std::uint64_t Stamp_ = 0;
  const TCircle* Last_ = nullptr;
  // The largest ExtentOf and R of the circles; the extent when the queues'
  // bounds were last worked out afresh (their tolerance is its share).
  double Extent_ = 0.0;
  double LargestR_ = 0.0;
  double EpochExtent_ = 0.0;
  // Level radii are multiples of LevelStep_, a power of two near a share of
  // MeanR_, the radii's mean size, settled once StepSample circles are
  // placed; the share grows with the circles placed (LevelShare). Levels_ by
  // that multiple.
  static constexpr std::size_t StepSample = 64;
  double MeanR_ = 0.0;
  bool MeanKnown_ = false;
  bool MeanSettled_ = false;
  double LevelStep_ = 0.0;
  std::map<long long, TLevel> Levels_;
  std::vector<TEntry> Looked_;
  std::vector<TEntry> Parking_;
  std::vector<TEntry> Waiting_;
  TArcBound Arcs_;                   // Bound's scratch
  std::vector<std::uint32_t> Near_;  // Evaluate's scratch
  std::vector<TSpot> Spots_;
  std::size_t Evaluated_ = 0;
};

}  // namespace samplegen::nearest
