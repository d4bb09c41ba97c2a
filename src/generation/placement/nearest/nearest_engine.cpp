// Why the engine gives the straightforward answer to the bit.
//
// The straightforward search (the tests hold one) computes, for a circle of
// radius r among discs 0..n-1, the candidates of nearest_rule.h: the origin,
// NearPoint(i, r) for every i and Crossings(i, j, r) for every i < j; keeps
// those that no disc Excludes with tolerance tol = ToleranceFor(E, r), E
// the largest extent placed; and returns the first of them in the order
// Before. Call it p*.
//
// [1] The engine computes candidates with the same functions on the same
//     doubles (a crossing always with the earlier circle first) and judges
//     them with the same Excludes, so any candidate it looks at has the
//     straightforward verdict and bits. It returns the first in Before of
//     those it found free. So it returns p* as soon as it looks at p*:
//     Before is a total order, the same whatever the order of looking.
//
// [2] IsFree looks only at circles whose centres lie within LargestR_ + r
//     of the point (the grid's AnyNear gives them all, and more): a disc
//     farther off has |p - C| >= R + r > R + r - tol and excludes nothing.
//     Evaluate(i) pairs circle i with the circles within rho_i + LargestR_ +
//     r + pad: a pair farther apart has h^2 / d^2 far below -TangentSlack
//     and no crossing.
//
// [3] Take the candidate p, free with tolerance tol at r, and call its
//     holder the circle c on whose inflated circle it lies: for a near
//     point its own circle, for a crossing of a and b the one of larger
//     R + r. Then p lies within delta = 2^-39 (E + |r|) of the exact point
//     q = C_c + (R_c + r) u, u the direction from C_c to p: the rounding
//     of the candidate's few operations, and for a crossing accepted as a
//     tangency the offset TangentSlack allows, which the larger circle
//     feels least (at most 2^-41 d^2 / (R_c + r) with d <= 2 (R_c + r)).
//     At any level radius v <= r with R_c + v > 0, the point q_v = C_c +
//     (R_c + v) u keeps its distance from every C_j above R_j + v - tol -
//     delta (it moved by r - v, the discs shrank by r - v), so u lies in no
//     disc of radius R_j + v - tolA, tolA = ArcShare (E' + |v|) where E' is
//     the extent when the queues were last refilled: tolA >= tol + delta,
//     as the queues are refilled when E outgrows E' by Epoch, and Place
//     gives up on levels when |r| is too large for |v| (the check there).
//     TArcBound takes every arc short, so u is left open, and
//         Bound(c, v) <= |q_v| <= |q| + (r - v) <= |p| + (r - v) + delta.
//     For R_c + v <= 0 the bound is |C_c| - R_c - v, and |p| >= |C_c| -
//     R_c - r - delta likewise. So an entry of c, whose key is Bound(c, v)
//     or less, has key - (r - v) - margin <= |p| with margin = StopShare
//     (E + |r|), above delta and the rounding of the bound.
//
// [3'] Sharper, at r itself. TArcBound also gives the covered run about c's
//     near point at v, (-Lo, Hi) in its turn measure, and the discs whose
//     arcs end it. Covering only grows with the radius, point by point as
//     above, so at r the run holds the run at v and the whole arcs of those
//     two discs at r: its ends lie at least as far round as those arcs'
//     ends, computed short, and no free point of c lies nearer the near
//     point than the nearer of them. The distance of C_c + rho u from the
//     origin grows with that turn for any rho > 0, so BoundAt(c) <= |q| at
//     rho = R_c + r; when the two ends meet round the circle, or one disc
//     covers it whole, c holds no candidate. A circle whose BoundAt exceeds the best by the
//     margin holds no candidate before the best.
//
// [3''] Without the fall, for many. Bound(c, v) is the distance of the
//     point C_c + rho_v u_e at the run's nearer end, cosine rounded up;
//     every free point of c at r lies at least as far round ([3']), where
//     the distance is no smaller. |C_c + rho u_e| is convex in rho, with
//     slope (rho - |C_c| cos) / |...| at rho_v: when TArcBound::Rises says
//     rho_v >= |C_c| cos, the slope is >= 0, the distance does not fall as
//     rho grows, and key - margin <= |p| at every r >= v. Such entries wait
//     in the level's Rising queue, their keys taken as they are.
//
// [4] Keys only go up: a new circle only covers more, and Bound at a level
//     is computed with the tolerance of the epoch, so an entry computed
//     before another circle came still bounds from below. A circle whose
//     bound is +inf is covered whole at v and so at any r >= v, for good:
//     it may leave the level, and every level above it (BuriedFrom_),
//     until a new epoch changes the tolerance. One found covered whole at
//     the radius asked r > v (its bound at r is +inf, or its run closes at
//     r [3'], with R_c + r > 0) is so at every radius from r up: its entry
//     is parked at the level, on the Buried shelf of that radius. ShelfOf
//     never puts a radius below a smaller one's, so an entry on a shelf
//     below that of r has a From below r: its circle holds nothing at r.
//
// [4'] A circle with R_c + r <= 0 has no inflated circle at r, nor at any
//     radius up to -R_c, and holds no candidate there; it is not covered,
//     as it may hold the answer at a radius above -R_c. Its entry waits on
//     the Waiting shelf of -R_c: a radius on a lower shelf lies below -R_c.
//
// [5] Place pops entries in order of lead, from the queues, from r's Buried
//     shelf and those above it and from r's Waiting shelf and those below
//     it, until lead - margin > best.Norm; the lead is the key, less r - v
//     but in the Rising queue ([3'']). Every entry left there has a lead at
//     least as large, so by [3] and [3''] no candidate held by its circle
//     is nearer than the best found; every circle popped was evaluated
//     (current entries), had its key made current and pushed back, or
//     holds nothing at r ([4], [4']); entries on the Buried shelves below
//     r's and the Waiting ones above it hold nothing at r either. So every
//     candidate with Norm <= best.Norm, p* among them, was looked at, and
//     by [1] the answer is p*.
//
// [6] StillBound is a hint only: an entry taken for current by mistake keeps
//     a key that still bounds ([4]) and run ends that still lie inside the
//     run ([3']), and is merely looked at more closely. It answers without
//     a look at the circles placed since when none of them marked the
//     entry's circle, and then gives the answer the look would give: each
//     circle j placed after the radii's mean settled marks every circle c
//     whose centre lies within (R_j + R_c + 2 MarkV_) (1 + ReachPad) of its
//     own, and a disc covers a point of c's inflated circle at v <= MarkV_
//     only from a centre nearer than R_c + v + R_j + v. The same marks,
//     kept both ways, list each circle's neighbours (Around_), which Bound
//     and StillBound read at v <= MarkV_ instead of the grid: any subset
//     of the discs gives a bound no larger than all of them would ([3]),
//     and StillBound is a hint; a list grown full leaves its circle to the
//     grid.

#include "generation/placement/nearest/nearest_engine.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace samplegen::nearest {

namespace {

constexpr double Infinity = std::numeric_limits<double>::infinity();
// Marks an entry that was never evaluated.
constexpr std::uint32_t Unevaluated = 0xFFFFFFFF;

// The arcs' tolerance, as a share of the extent and the level radius ([3]).
constexpr double ArcShare = 0x1p-24;
// The queues are refilled when the extent grows this many times over, so
// that tolA stays above tol (2^-40 E) and delta (2^-39 (E + |r|)) but for
// delta's share of |r|, which Place checks.
constexpr double Epoch = 4096.0;
static_assert(ArcShare / Epoch > OverlapShare + 0x1p-39);
// How far below the best an entry's key may lie and still be passed over
// ([3]): far above delta and the rounding of a bound.
constexpr double StopShare = 0x1p-28;
// Circles placed since an entry was made that StillBound asks one by one
// rather than through the grid.
constexpr std::uint32_t FewSince = 32;
// A pair's reach is padded by this share of itself, past TangentSlack's
// reach ([2]).
constexpr double ReachPad = 0x1p-20;

// The levels' step as a share of the radii's mean size, finer as the
// cluster grows. Each level a radius is asked at must bound anew the
// circles placed since it was last asked, which costs more the more levels
// are in use; a coarse step leaves a radius further above its level, so
// that more circles along the front are looked at, which costs more the
// longer the front. The shares were chosen by counting instructions on
// samples of mean 5 and variance 5, from 80 circles to 10^5; a sixteenth
// beyond 32 768 circles paid before covered entries lay on shelves, and
// costs more since (7 % more instructions at 10^5, 1.7 times the time at
// 10^6).
struct TLevelShare {
  std::size_t Below;  // for fewer circles placed than this
  double Share;
};
constexpr TLevelShare LevelShares[] = {{1024, 2.0}, {4096, 4.0}};
constexpr double LastLevelShare = 8.0;

double LevelShare(std::size_t placed) {
  for (const TLevelShare& s : LevelShares) {
    if (placed < s.Below) return s.Share;
  }
  return LastLevelShare;
}

// The power of two at or below v > 0.
double PowerAtOrBelow(double v) {
  int e = 0;
  std::frexp(v, &e);  // v = f 2^e, f in [0.5, 1)
  return std::ldexp(1.0, e - 1);
}

}  // namespace

void TNearestEngine::Reset() {
  Discs_.clear();
  BuriedFrom_.clear();
  LastNear_.clear();
  Around_.Clear();
  MarkV_ = 0.0;
  MarkFrom_ = NoMarks;
  Grid_.Clear();
  OriginCover_ = 0;
  OriginGap_ = Infinity;
  Last_ = nullptr;
  Extent_ = 0.0;
  LargestR_ = 0.0;
  EpochExtent_ = 0.0;
  MeanR_ = 0.0;
  MeanKnown_ = false;
  MeanSettled_ = false;
  LevelStep_ = 0.0;
  Levels_.clear();
}

void TNearestEngine::Sync(const TCircleList& list) {
  if (list.Stamp() != Stamp_ || list.Count() < Discs_.size()) {
    Reset();
    Stamp_ = list.Stamp();
  }
  for (const TCircle* c = Last_ == nullptr ? list.Head() : Last_->Next; c != nullptr; c = c->Next) {
    Remember({c->X, c->Y, c->R});
  }
  Last_ = list.Tail();
}

void TNearestEngine::Remember(const TDisc& disc) {
  const auto index = static_cast<std::uint32_t>(Discs_.size());
  Discs_.push_back(disc);
  BuriedFrom_.push_back(Infinity);
  LastNear_.push_back(0);
  Around_.AddList();
  Grid_.Add(Discs_, index);
  const double gap = std::sqrt(disc.X * disc.X + disc.Y * disc.Y) - disc.R;
  if (gap < OriginGap_) {
    OriginGap_ = gap;
    OriginCover_ = index;
  }
  LargestR_ = std::max(LargestR_, disc.R);
  if (index >= MarkFrom_) Mark(index);
  Extent_ = std::max(Extent_, ExtentOf(disc));
  if (Extent_ > Epoch * EpochExtent_) {
    EpochExtent_ = Extent_;
    Refill();
  }
}

void TNearestEngine::Mark(std::uint32_t j) {
  const TDisc& d = Discs_[j];
  const double reach = d.R + LargestR_ + 2.0 * MarkV_;
  Grid_.AnyNear(d.X, d.Y, reach * (1.0 + ReachPad), [&](std::uint32_t c) {
    const TDisc& o = Discs_[c];
    const double span = (d.R + o.R + 2.0 * MarkV_) * (1.0 + ReachPad);
    const double dx = o.X - d.X, dy = o.Y - d.Y;
    if (c != j && span > 0.0 && dx * dx + dy * dy < span * span) {
      LastNear_[c] = j;
      Around_.Append(c, j);
      Around_.Append(j, c);
    }
    return false;
  });
}

void TNearestEngine::Refill() {
  BuriedFrom_.assign(Discs_.size(), Infinity);
  for (auto& [m, level] : Levels_) Fill(level);
}

void TNearestEngine::Fill(TLevel& level) {
  level.Queue.clear();
  level.Rising.clear();
  level.Buried.reset();
  level.Waiting.reset();
  // A circle already found covered whole at or below the level's radius
  // holds nothing there ([4]): left out, as a pop would leave it.
  for (std::uint32_t i = 0; i < Discs_.size(); ++i) {
    if (level.Value < BuriedFrom_[i]) level.Queue.push_back(Unworked(i, level));
  }
  HeapMake(level.Queue, TEarlier{});
  level.Seen = static_cast<std::uint32_t>(Discs_.size());
}

void TNearestEngine::CatchUp(TLevel& level) {
  // Taken in only when the level is asked, so that a level seldom asked
  // does not hold every circle placed since; those already found covered
  // whole at or below its radius are left out, as in Fill.
  for (std::uint32_t i = level.Seen; i < Discs_.size(); ++i) {
    if (level.Value < BuriedFrom_[i]) Push(level, Unworked(i, level));
  }
  level.Seen = static_cast<std::uint32_t>(Discs_.size());
}

TNearestEngine::TEntry TNearestEngine::Unworked(std::uint32_t i, const TLevel& level) const {
  const TDisc& d = Discs_[i];
  return {std::sqrt(d.X * d.X + d.Y * d.Y) - d.R - level.Value, i, Unevaluated, {}};
}

void TNearestEngine::Push(TLevel& level, const TEntry& entry) {
  const TDisc& c = Discs_[entry.Circle];
  const double rho = c.R + level.Value;
  const bool rising =
      entry.Born != Unevaluated && rho > 0.0 && TArcBound::Rises(c, rho, entry.Ends);
  HeapPush(rising ? level.Rising : level.Queue, entry, TEarlier{});
}

std::size_t TNearestEngine::ShelfOf(const TLevel& level, double x) const {
  // Rises with x: each step is rounded monotonically.
  const double at =
      std::floor((x - level.Value) / LevelStep_ * static_cast<double>(ShelvesPerStep));
  if (!(at > 0.0)) return 0;
  return at >= static_cast<double>(Shelves - 1) ? Shelves - 1 : static_cast<std::size_t>(at);
}

bool TNearestEngine::Front(TLevel& level, std::size_t own, double fall, TPlace& at) const {
  bool found = false;
  auto consider = [&](const TPlace& place, double key) {
    if (found && !(key < at.Lead)) return;
    at = place;
    at.Lead = key;
    found = true;
  };
  if (!level.Queue.empty()) consider({&level.Queue}, level.Queue.front().Key - fall);
  if (!level.Rising.empty()) consider({&level.Rising}, level.Rising.front().Key);
  auto shelved = [&](TShelfSet* set, std::size_t lo, std::size_t hi) {
    if (set == nullptr) return;
    const std::size_t shelf = set->First(lo, hi);
    if (shelf != TShelfSet::None) consider({nullptr, set, shelf}, set->Front(shelf).Key - fall);
  };
  shelved(level.Buried.get(), own, Shelves);
  shelved(level.Waiting.get(), 0, own + 1);
  return found;
}

const TNearestEngine::TEntry& TNearestEngine::EntryAt(const TPlace& at) {
  return at.Heap != nullptr ? at.Heap->front() : at.Set->Front(at.Shelf);
}

void TNearestEngine::Take(const TPlace& at) {
  if (at.Heap != nullptr) {
    HeapPop(*at.Heap, TEarlier{});
  } else {
    at.Set->Pop(at.Shelf);
  }
}

void TNearestEngine::Park(const TEntry& entry) { Parking_.push_back(entry); }

void TNearestEngine::Wait(const TEntry& entry) { Waiting_.push_back(entry); }

void TNearestEngine::Shelve(TLevel& level) {
  // Each set made when first needed: a small sample makes and unmakes
  // many levels, most of which never set an entry aside.
  if (!Parking_.empty() && !level.Buried) level.Buried = std::make_unique<TShelfSet>();
  if (!Waiting_.empty() && !level.Waiting) level.Waiting = std::make_unique<TShelfSet>();
  for (const TEntry& e : Parking_) level.Buried->Push(ShelfOf(level, BuriedFrom_[e.Circle]), e);
  Parking_.clear();
  for (const TEntry& e : Waiting_) level.Waiting->Push(ShelfOf(level, -Discs_[e.Circle].R), e);
  Waiting_.clear();
}

TNearestEngine::TLevel* TNearestEngine::LevelFor(double r) {
  if (!MeanSettled_ && (!MeanKnown_ || Discs_.size() >= StepSample)) {
    // The radii's mean size: from the first circles and the radius asked
    // until StepSample circles are placed, then from those once for all.
    double sum = std::fabs(r);
    for (const TDisc& d : Discs_) sum += std::fabs(d.R);
    MeanR_ = sum / static_cast<double>(Discs_.size() + 1);
    MeanKnown_ = true;
    MeanSettled_ = Discs_.size() >= StepSample;
    if (MeanSettled_) {
      // Circles placed from now on mark their neighbours, for StillBound.
      MarkV_ = 2.0 * MeanR_;
      MarkFrom_ = static_cast<std::uint32_t>(Discs_.size());
    }
  }
  const double step = MeanR_ > 0.0 ? PowerAtOrBelow(MeanR_ / LevelShare(Discs_.size())) : 1.0;
  if (step != LevelStep_) {
    // The levels made anew: every circle comes back into them but those
    // already found covered whole at or below a level's radius (Fill).
    LevelStep_ = step;
    Levels_.clear();
  }
  const double multiple = std::floor(r / LevelStep_);
  if (!(std::fabs(multiple) < 0x1p52)) return nullptr;
  const auto m = static_cast<long long>(multiple);
  auto at = Levels_.find(m);
  if (at == Levels_.end() && Levels_.size() >= LevelsAtMost) {
    // The nearest level below, when there is one.
    at = Levels_.upper_bound(m);
    if (at != Levels_.begin()) --at;
    if (at->first > m) at = Levels_.end();
  }
  if (at == Levels_.end()) {
    TLevel& level = Levels_[m];
    level.Value = static_cast<double>(m) * LevelStep_;
    Fill(level);
    return &level;
  }
  return &at->second;
}

double TNearestEngine::ArcTolerance(double v) const {
  return ArcShare * (EpochExtent_ + std::fabs(v));
}

double TNearestEngine::Bound(std::uint32_t i, double v, TRunEnds& ends) {
  const TDisc& c = Discs_[i];
  const double rho = c.R + v;
  ends = {};
  if (rho <= 0.0) return std::sqrt(c.X * c.X + c.Y * c.Y) - rho;
  const double tolA = ArcTolerance(v);
  Arcs_.Start(c, rho);
  auto cover = [&](std::uint32_t j) {
    if (j == i) return false;
    const TDisc& o = Discs_[j];
    const double b = o.R + v - tolA;
    if (!(b > 0.0)) return false;
    // Most discs the grid gives miss the circle; they are told apart here,
    // by Cover's own test, before the call.
    const double dx = o.X - c.X, dy = o.Y - c.Y;
    if (dx * dx + dy * dy >= (rho + b) * (rho + b)) return false;
    return !Arcs_.Cover(o, b, j);
  };
  bool whole = false;
  if (i >= MarkFrom_ && v <= MarkV_ && !Around_.Full(i)) {
    // Every disc that reaches the circle at v is among its marked
    // neighbours ([6]); leaving one out would only keep more open.
    whole = Around_.Any(i, cover);
  } else {
    const double reach = rho + LargestR_ + v;
    whole = Grid_.AnyNear(c.X, c.Y, reach * (1.0 + ReachPad), cover);
  }
  return whole ? Infinity : Arcs_.Bound(ends);
}

double TNearestEngine::BoundAt(const TEntry& entry, double v, double r) const {
  const TDisc& c = Discs_[entry.Circle];
  const double rho = c.R + r;
  if (rho <= 0.0) return Infinity;  // no inflated circle at r: no candidate
  const TRunEnds& e = entry.Ends;
  double turn = 0.0;
  if (e.LoBy != TRunEnds::NoDisc) {
    // The discs that ended the run at v cover more at r, and the run with
    // them ([3']).
    const double tolA = ArcTolerance(v);
    const TDisc& lo = Discs_[e.LoBy];
    const TDisc& hi = Discs_[e.HiBy];
    double loEnd = e.Lo, hiEnd = e.Hi;
    if (lo.R + r - tolA > 0.0) loEnd = TArcBound::EndAt(c, rho, lo, lo.R + r - tolA, false, e.Lo);
    if (hi.R + r - tolA > 0.0) hiEnd = TArcBound::EndAt(c, rho, hi, hi.R + r - tolA, true, e.Hi);
    // A run that closes round the circle leaves nothing open.
    if (loEnd < 0.0 || hiEnd < 0.0 || loEnd + hiEnd >= TArcBound::Turn) return Infinity;
    turn = std::min(loEnd, hiEnd);
  }
  return TArcBound::DistanceAt(c, rho, turn);
}

bool TNearestEngine::StillBound(const TEntry& entry, double v) const {
  if (entry.Born == Discs_.size()) return true;
  // No circle placed since the entry was made came near enough to cover a
  // point of the inflated circle at v ([6]).
  if (entry.Born >= MarkFrom_ && v <= MarkV_ && LastNear_[entry.Circle] < entry.Born) return true;
  const TDisc& c = Discs_[entry.Circle];
  const double rho = c.R + v;
  if (rho <= 0.0) return true;  // its bound does not change
  // The two points at the key's angle either side of the near point.
  double nx = 1.0, ny = 0.0;
  TArcBound::NearDirection(c, nx, ny);
  const double k = TArcBound::CosineOf(std::min<double>(entry.Ends.Lo, entry.Ends.Hi));
  const double sine = std::sqrt(std::max(0.0, 1.0 - k * k));
  const double ax = c.X + rho * (k * nx - sine * ny), ay = c.Y + rho * (k * ny + sine * nx);
  const double bx = c.X + rho * (k * nx + sine * ny), by = c.Y + rho * (k * ny - sine * nx);
  const double tolA = ArcTolerance(v);
  auto covers = [&](std::uint32_t j) {
    const TDisc& o = Discs_[j];
    const double b = o.R + v - tolA;
    if (b <= 0.0) return false;
    const double da = (ax - o.X) * (ax - o.X) + (ay - o.Y) * (ay - o.Y);
    const double db = (bx - o.X) * (bx - o.X) + (by - o.Y) * (by - o.Y);
    return da < b * b || db < b * b;
  };
  // A few circles placed since are asked one by one; many, through the
  // grid around the circle.
  const auto count = static_cast<std::uint32_t>(Discs_.size());
  if (count - entry.Born <= FewSince) {
    for (std::uint32_t j = entry.Born; j < count; ++j) {
      if (covers(j)) return false;
    }
    return true;
  }
  if (entry.Circle >= MarkFrom_ && v <= MarkV_ && !Around_.Full(entry.Circle)) {
    // Its neighbours marked since, among all it has.
    return !Around_.Any(entry.Circle,
                        [&](std::uint32_t j) { return j >= entry.Born && covers(j); });
  }
  return !Grid_.AnyNear(c.X, c.Y, (rho + LargestR_ + v) * (1.0 + ReachPad),
                        [&](std::uint32_t j) { return j >= entry.Born && covers(j); });
}

bool TNearestEngine::IsFree(double x, double y, double r, double tol) const {
  return !Grid_.AnyNear(x, y, LargestR_ + r,
                        [&](std::uint32_t j) { return Excludes(Discs_[j], x, y, r, tol); });
}

void TNearestEngine::Evaluate(std::uint32_t i, double r, double tol, TSpot& best) {
  const TDisc& c = Discs_[i];
  TSpot spot;
  if (!NearPoint(c, r, spot)) return;
  Spots_.clear();
  Near_.clear();
  if (Before(spot, best)) Spots_.push_back(spot);
  const double reach = c.R + r + LargestR_ + r;
  const double rho = c.R + r;
  Grid_.AnyNear(c.X, c.Y, reach * (1.0 + ReachPad), [&](std::uint32_t j) {
    if (j == i) return false;
    // Only a disc that reaches circle i can keep its candidates off; these
    // are asked first, a sieve before IsFree, which decides.
    const TDisc& o = Discs_[j];
    const double span = (rho + o.R + r) * (1.0 + ReachPad);
    const double dx = o.X - c.X, dy = o.Y - c.Y;
    if (dx * dx + dy * dy < span * span) Near_.push_back(j);
    TSpot cross[2];
    const int n = i < j ? Crossings(c, Discs_[j], r, cross) : Crossings(Discs_[j], c, r, cross);
    for (int k = 0; k < n; ++k) {
      if (Before(cross[k], best)) Spots_.push_back(cross[k]);
    }
    return false;
  });
  // In the rule's order, the first free one is the circle's answer. The
  // circles around it keep most candidates off, so they are asked first.
  std::sort(Spots_.begin(), Spots_.end(), Before);
  for (const TSpot& s : Spots_) {
    const bool kept = std::any_of(Near_.begin(), Near_.end(), [&](std::uint32_t j) {
      return Excludes(Discs_[j], s.X, s.Y, r, tol);
    });
    if (!kept && IsFree(s.X, s.Y, r, tol)) {
      if (Before(s, best)) best = s;
      return;
    }
  }
}

TPoint TNearestEngine::Place(const TCircleList& circles, double r) {
  Sync(circles);
  Evaluated_ = 0;
  if (Discs_.empty()) return {0.0, 0.0};
  const double tol = ToleranceFor(Extent_, r);
  // The disc that reaches farthest over the origin is asked first: once
  // the cluster is large it keeps the origin off every radius, which the
  // many small circles around the origin need not then be asked.
  if (!Excludes(Discs_[OriginCover_], 0.0, 0.0, r, tol) && IsFree(0.0, 0.0, r, tol)) {
    return {0.0, 0.0};
  }

  TSpot best;
  best.Norm = Infinity;
  TLevel* level = LevelFor(r);
  // The arcs' tolerance must cover tol and delta ([3]).
  if (level != nullptr && tol + 0x1p-39 * (Extent_ + std::fabs(r)) > ArcTolerance(level->Value)) {
    level = nullptr;
  }
  if (level == nullptr) {
    // No level bounds this radius: every circle is looked at.
    for (std::uint32_t i = 0; i < Discs_.size(); ++i) Evaluate(i, r, tol, best);
    Evaluated_ = Discs_.size();
    return {best.X, best.Y};
  }
  const double slack = r - level->Value;
  const double margin = StopShare * (Extent_ + std::fabs(r));
  Looked_.clear();
  CatchUp(*level);
  // Buried shelves below r's and Waiting ones above it hold only circles
  // that hold nothing at r ([4], [4']).
  const std::size_t own = ShelfOf(*level, r);
  for (TPlace at; Front(*level, own, slack, at);) {
    if (at.Lead - margin > best.Norm) break;
    const TEntry top = EntryAt(at);
    Take(at);
    const auto count = static_cast<std::uint32_t>(Discs_.size());
    if (level->Value >= BuriedFrom_[top.Circle]) continue;  // [4]
    // Covered whole at or below r ([4]): set aside on the shelf of that
    // radius, which the radii of the shelves above it pass over, so that a
    // hole too small for most radii at the level is not popped again by
    // each of them. Whether its key is current does not matter to that, so
    // it is not asked.
    if (r >= BuriedFrom_[top.Circle]) {
      Park(top);
      continue;
    }
    // No inflated circle at r, nor at any radius up to -R ([4']): set
    // aside likewise, for the radii above -R.
    if (Discs_[top.Circle].R + r <= 0.0) {
      Wait(top);
      continue;
    }
    if (top.Born == Unevaluated || !StillBound(top, level->Value)) {
      TRunEnds ends;
      const double key = Bound(top.Circle, level->Value, ends);
      if (key < Infinity) {
        Push(*level, {key, top.Circle, count, ends});
      } else {
        BuriedFrom_[top.Circle] = std::min(BuriedFrom_[top.Circle], level->Value);
      }
      continue;
    }
    TEntry current = top;
    current.Born = count;
    // The bound at r itself ([3']): most circles near the best are passed
    // over on it, without a look at their neighbours; one that holds
    // nothing at r holds nothing above it either ([4]).
    const double sharper = BoundAt(top, level->Value, r);
    if (sharper == Infinity) {
      // Its run closes at r: it has an inflated circle there (above).
      BuriedFrom_[top.Circle] = r;
      Park(current);
      continue;
    }
    Looked_.push_back(current);
    if (sharper - margin > best.Norm) continue;
    {
      // The bound at r itself, r taken as a level ([3] with v = r): a
      // circle covered whole is marked so from r up ([4]), so that holes
      // too small for r are looked at once, not by every later circle.
      TRunEnds ends;
      const double key = Bound(top.Circle, r, ends);
      if (key == Infinity) {
        BuriedFrom_[top.Circle] = r;
        Looked_.pop_back();
        Park(current);
        continue;
      }
      if (key - margin > best.Norm) continue;
    }
    Evaluate(top.Circle, r, tol, best);
    ++Evaluated_;
  }
  for (const TEntry& e : Looked_) Push(*level, e);
  Shelve(*level);
  if (best.Norm == Infinity) {
    // Not reached: the circle farthest out keeps its far side free.
    for (std::uint32_t i = 0; i < Discs_.size(); ++i) Evaluate(i, r, tol, best);
  }
  return {best.X, best.Y};
}

}  // namespace samplegen::nearest

namespace samplegen {

std::unique_ptr<TNearestPlacer> MakeNearestPlacer() {
  return std::make_unique<nearest::TNearestEngine>();
}

}  // namespace samplegen
