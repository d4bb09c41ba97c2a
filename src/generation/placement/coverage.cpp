#include "generation/placement/coverage.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "generation/placement/margins.h"
#include "generation/placer.h"
#include "generation/portable_math.h"

namespace samplegen {

namespace {

// Tuning only; no result depends on these. Rings are about a
// CellsPerRadius-th of the mean radius wide (a power of two at or below it):
// narrower cells certify more of the gaps between circles, at the cost of
// more cells to file each circle in. The top level is about TopLevelRadii
// mean radii: a larger new circle is certified as one of that size. Rings
// are laid out RoomFactor beyond the cluster, and at most MaxCells cells (a
// byte each).
constexpr double CellsPerRadius = 2.0;
constexpr double TopLevelRadii = 1.5;
constexpr double RoomFactor = 1.25;
constexpr std::size_t MaxCells = std::size_t{1} << 27;

// The first of rings[from .. end) above `level`, else end; eight rings a
// load (a byte is above the level when its low seven bits are, or its top
// bit is set; levels are below 128), with what is left one by one.
std::uint32_t FirstAbove(const std::uint8_t* rings, std::uint32_t from, std::uint32_t end,
                         std::uint8_t level) {
  constexpr std::uint64_t Ones = 0x0101010101010101;
  constexpr std::uint64_t Lows = 0x7F * Ones;
  const std::uint64_t raise = (0x7F - level) * Ones;
  std::uint32_t ring = from;
  if constexpr (std::endian::native == std::endian::little) {
    for (; ring + 8 <= end; ring += 8) {
      std::uint64_t word = 0;
      std::memcpy(&word, rings + ring, sizeof word);
      const std::uint64_t above = (((word & Lows) + raise) | word) & ~Lows;
      if (above != 0) return ring + static_cast<std::uint32_t>(std::countr_zero(above) / 8);
    }
  }
  while (ring < end && rings[ring] <= level) ++ring;
  return ring;
}

double PowerOfTwoAtMost(double v) { return std::exp2(std::floor(std::log2(v))); }
double PowerOfTwoAtLeast(double v) { return std::exp2(std::ceil(std::log2(v))); }

// Rings that take a cluster of this extent, with room.
std::size_t RingsFor(double extent, double top, double s) {
  return static_cast<std::size_t>(std::ceil((RoomFactor * extent + top) / s)) + 2;
}

}  // namespace

bool TCoverage::AddRings(std::size_t rings) {
  const double s = CellSize_;
  if (rings > RingRoom_) {
    // The summary keeps each sector's rings together; it is laid out anew
    // when they outgrow it, which the room beyond the cluster makes rare.
    const std::size_t room = rings;
    std::vector<std::uint8_t> summary(static_cast<std::size_t>(Sectors) * room, NotCovered);
    for (std::size_t a = 0; a < Sectors && RingRoom_ > 0; ++a) {
      std::copy_n(&Summary_[a * RingRoom_], Rings_.size(), &summary[a * room]);
    }
    Summary_.swap(summary);
    RingRoom_ = room;
  }
  for (std::size_t k = Rings_.size(); k < rings; ++k) {
    const double outer = static_cast<double>(k + 1);
    // The fewest cells that keep a cell no wider than s.
    const double least = std::ceil(outer * TwoPi);
    TRing ring{};
    ring.PerSector = static_cast<std::uint32_t>(std::max(1.0, std::ceil(least / Sectors)));
    ring.Span = 1;
    while (ring.Span < Sectors && static_cast<double>(Sectors / (2 * ring.Span)) >= least) {
      ring.Span *= 2;
    }
    ring.Cells = std::size_t{Sectors} * ring.PerSector / ring.Span;
    const std::size_t cells = ring.Cells;
    if (Levels_.size() + cells > MaxCells) return false;
    ring.Offset = Levels_.size();
    ring.Width = TwoPi / static_cast<double>(cells);
    const portable::TSinCos turn = portable::SinCos(ring.Width);
    ring.Cos = turn.Cos;
    ring.Sin = turn.Sin;
    // [8]: only the outer arc leaves the trapezoid of the cell's corners, by
    // at most its sagitta (k + 1) s (1 - cos(w / 2)) <= (k + 1) s w^2 / 8;
    // CoverPad (k + 1) s takes the computed corners' error.
    ring.Bulge = outer * s * ring.Width * ring.Width / 8 * (1.0 + CoverPad) + CoverPad * outer * s;
    Rings_.push_back(ring);
    Levels_.resize(Levels_.size() + cells, NotCovered);
  }
  return true;
}

void TCoverage::Build(const TKnownCircles& known) {
  double sum = 0.0;
  std::size_t count = 0;
  for (std::size_t i = 0; i < known.Count(); ++i) {
    if (known.R(i) > 0.0) {
      sum += known.R(i);
      ++count;
    }
  }
  Built_ = false;
  Rings_.clear();
  Levels_.clear();
  Summary_.clear();
  RingRoom_ = 0;
  if (count == 0) return;
  const double mean = sum / static_cast<double>(count);
  CellSize_ = PowerOfTwoAtMost(mean / CellsPerRadius);
  SkipScale_ = (1.0 - CoverPad) / CellSize_;
  // Powers of two, so that a level j LevelStep_ is exact.
  LevelStep_ = PowerOfTwoAtLeast(TopLevelRadii * mean / LevelCount);
  InverseLevelStep_ = 1.0 / LevelStep_;
  TopLevel_ = LevelCount * LevelStep_;
  const double extent = known.MaxCentreDistance() + std::max(0.0, known.MaxR());
  AddRings(RingsFor(extent, TopLevel_, CellSize_));
  Cursors_.assign((LevelCount + 1) * static_cast<std::size_t>(Sectors), 0);
  Built_ = true;
  for (Filed_ = 0; Filed_ < known.Count(); ++Filed_) File(known, Filed_, 0);
}

void TCoverage::File(const TKnownCircles& known, std::size_t i, std::size_t fromRing) {
  const double R = known.R(i);
  // A cell whose centre lies R + TopLevel_ or further from the circle's
  // centre is certified at no level by it.
  const double reach = R + TopLevel_;
  if (!(reach > 0.0) || Rings_.empty()) return;
  const double x = known.X(i);
  const double y = known.Y(i);
  const double centre = known.CentreDistance(i);
  const double s = CellSize_;
  const double last = static_cast<double>(Rings_.size() - 1);
  const double lo = std::max(static_cast<double>(fromRing), std::floor((centre - reach) / s) - 1);
  const double hi = std::min(last, std::floor((centre + reach) / s) + 1);
  // The centre's angle only chooses which cells to look at, widened by two
  // cells; every value filed is bounded on its own.
  const double angle = std::atan2(y, x);
  for (double k = std::max(0.0, lo); k <= hi; k += 1.0) {
    const TRing& ring = Rings_[static_cast<std::size_t>(k)];
    const auto cells = static_cast<long long>(ring.Cells);
    const double middle = (k + 0.5) * s;
    // Cells whose centres lie within reach of the circle's centre, by the
    // law of cosines; all of them around a centre near the origin.
    long long first = 0, count = cells;
    if (centre > 0.0) {
      const double cosine =
          (middle * middle + centre * centre - reach * reach) / (2.0 * middle * centre);
      if (cosine > 1.0 + 1e-9) continue;
      if (cosine > -1.0) {
        const double half = std::acos(std::min(1.0, cosine)) + 2.0 * ring.Width;
        first = static_cast<long long>(std::floor((angle - half) / ring.Width - 0.5));
        const auto end = static_cast<long long>(std::ceil((angle + half) / ring.Width - 0.5));
        count = std::min(cells, end - first + 1);
      }
    }
    std::uint8_t* const line = &Levels_[ring.Offset];
    const double inner = k * s;
    const double outer = (k + 1.0) * s;
    // The larger squared distance from the centre of the cell corners on the
    // boundary at direction (vx, vy).
    const auto corners = [&](double vx, double vy) {
      const double ix = inner * vx - x, iy = inner * vy - y;
      const double ox = outer * vx - x, oy = outer * vy - y;
      return std::max(ix * ix + iy * iy, ox * ox + oy * oy);
    };
    // The boundary before the cell, stepped along without dividing.
    double ux = 0.0, uy = 0.0, before = 0.0;
    auto cell = static_cast<std::size_t>((first % cells + cells) % cells);
    // The cell's group of the summary (its sector, or itself when it spans
    // several) and its place there.
    const std::size_t groups = ring.Cells / ring.PerSector;
    auto group = static_cast<std::size_t>(cell / ring.PerSector);
    auto within = static_cast<std::uint32_t>(cell - group * ring.PerSector);
    bool changed = false;
    // A cell whose farthest corner lies R + TopLevel_ or further out is
    // certified at no level; one at level 0 cannot be certified further.
    const double beyond = reach * reach;
    int reseed = 0;
    for (long long n = 0; n < count; ++n) {
      if (reseed-- == 0) {
        reseed = CoverReseed - 1;
        const portable::TSinCos u = portable::SinCos(static_cast<double>(cell) * ring.Width);
        ux = u.Cos;
        uy = u.Sin;
        before = corners(ux, uy);
      }
      const double turned = ux * ring.Cos - uy * ring.Sin;
      uy = uy * ring.Cos + ux * ring.Sin;
      ux = turned;
      const double after = corners(ux, uy);
      const double farthest2 = std::max(before, after);
      before = after;
      if (line[cell] > 0 && farthest2 < beyond) {
        // [8]: the distance from the centre is convex, so over the
        // trapezoid it is largest at a corner.
        const std::uint8_t j = LevelFor(std::sqrt(farthest2) + ring.Bulge, R);
        if (j < line[cell]) {
          line[cell] = j;
          changed = true;
        }
      }
      // A group's summary once its cells here are done.
      if (++within == ring.PerSector) {
        if (changed) Summarize(static_cast<std::size_t>(k), group);
        changed = false;
        within = 0;
        if (++group == groups) group = 0;
      }
      if (++cell == static_cast<std::size_t>(cells)) cell = 0;
    }
    if (changed) Summarize(static_cast<std::size_t>(k), group);
  }
}

std::uint8_t TCoverage::LevelFor(double farthest, double R) const {
  // [8]: the margin keeps every rounding of the distance, of the exact test
  // and of R + r on the certain side.
  const double value = farthest - R + CoverMargin * (farthest + std::fabs(R) + TopLevel_ + 1.0);
  // The least level j with j LevelStep_ > value (exact: the step is a power
  // of two); truncation is the floor here, and no call to floor() without
  // SSE4.1.
  const double steps = value * InverseLevelStep_;
  if (steps < 0.0) return 0;
  if (steps < double{LevelCount}) return static_cast<std::uint8_t>(static_cast<int>(steps) + 1);
  return NotCovered;
}

void TCoverage::Summarize(std::size_t k, std::size_t group) {
  const TRing& ring = Rings_[k];
  const std::uint8_t* const cells = &Levels_[ring.Offset + group * ring.PerSector];
  const std::uint8_t most = *std::max_element(cells, cells + ring.PerSector);
  for (std::size_t a = group * ring.Span; a < (group + 1) * ring.Span; ++a) {
    Summary_[a * RingRoom_ + k] = most;
  }
}

void TCoverage::Sync(const TKnownCircles& known) {
  if (!Built_) {
    // Laid out once the circles are many enough, and again whenever their
    // number doubles while there was no positive radius to size cells by.
    if (known.Count() >= From_ && known.Count() >= 2 * Filed_) {
      Build(known);
      if (!Built_) Filed_ = known.Count();
    }
    return;
  }
  const double extent = known.MaxCentreDistance() + std::max(0.0, known.MaxR());
  if (std::ceil((extent + TopLevel_) / CellSize_) + 2 > static_cast<double>(Rings_.size())) {
    // The circles filed before reached past the last ring only where they
    // lie near it: they are filed again into the new rings.
    const std::size_t before = Rings_.size();
    AddRings(RingsFor(extent, TopLevel_, CellSize_));
    if (Rings_.size() > before) {
      const double near = static_cast<double>(before) * CellSize_;
      for (std::size_t i = 0; i < Filed_; ++i) {
        if (known.CentreDistance(i) + known.R(i) + TopLevel_ + 2 * CellSize_ >= near) {
          File(known, i, before);
        }
      }
    }
  }
  for (; Filed_ < known.Count(); ++Filed_) File(known, Filed_, 0);
}

int TCoverage::LevelOf(double r) const {
  if (!Built_ || !(r >= 0.0)) return NoLevel;
  // r InverseLevelStep_ is exact, so j LevelStep_ <= r.
  return static_cast<int>(std::min(std::floor(r * InverseLevelStep_), double{LevelCount}));
}

void TCoverage::Advance(std::uint32_t& ring, std::uint32_t sector, std::uint8_t level) const {
  ring = FirstAbove(&Summary_[sector * RingRoom_], ring, static_cast<std::uint32_t>(Rings_.size()),
                    level);
}

double TCoverage::SectorStart(int level, std::uint32_t sector) {
  std::uint32_t& ring = Cursors_[static_cast<std::size_t>(level) * Sectors + sector];
  Advance(ring, sector, static_cast<std::uint8_t>(level));
  // [8]: a trial point below this lies nearer the origin than s times the ring.
  return CellSize_ * ring * (1.0 - CoverPad);
}

TCoverage::TSectors TCoverage::SectorsOf(double h0, double h1) {
  // The sectors of every angle within CoverAngle of [h0, h1]: a sector too
  // many only lowers a certified distance.
  const double width = TwoPi / Sectors;
  const double from = h0 - CoverAngle;
  const double turned = from - std::floor(from / TwoPi) * TwoPi;
  TSectors sectors;
  sectors.First =
      std::min(static_cast<std::uint32_t>(std::max(0.0, std::floor(turned / width))), Sectors - 1);
  // Through the sector of h1 + CoverAngle, one more where rounding could
  // have put it.
  const double last = std::floor((turned + (h1 - h0) + 2 * CoverAngle) / width) + 1.0;
  sectors.Count = static_cast<std::uint32_t>(std::min(last - sectors.First + 1.0, double{Sectors}));
  return sectors;
}

double TCoverage::Start(int level, double h0, double h1) {
  if (level == NoLevel) return 0.0;
  const TSectors sectors = SectorsOf(h0, h1);
  double start = SectorStart(level, sectors.First);
  for (std::uint32_t n = 1; n < sectors.Count; ++n) {
    start = std::min(start, SectorStart(level, (sectors.First + n) % Sectors));
  }
  return start;
}

double TCoverage::SkipFrom(std::uint8_t level, TSectors sectors, std::uint32_t from,
                           double t) const {
  auto end = static_cast<std::uint32_t>(Rings_.size());
  for (std::uint32_t n = 0; n < sectors.Count && end > from; ++n) {
    const std::uint32_t sector = (sectors.First + n) % Sectors;
    end = FirstAbove(&Summary_[sector * RingRoom_], from, end, level);
  }
  // As SectorStart: every trial point below this lies in rings before `end`.
  return end > from ? CellSize_ * end * (1.0 - CoverPad) : t;
}

}  // namespace samplegen
