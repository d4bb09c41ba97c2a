// The coverage certificate: every trial point below a certified distance is
// one the exact test finds overlapped, for every radius and direction, and
// a cell is certified only beyond its stated margin.
#include <gtest/gtest.h>

#include <ostream>

#include "support/row_name.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <numbers>
#include <utility>
#include <vector>

#include "generation/placement/coverage.h"
#include "generation/placement/fast_placer.h"
#include "generation/placement/known_circles.h"
#include "generation/placement/trial_distances.h"
#include "generation/portable_math.h"
#include "generation/sampler.h"

namespace {

using samplegen::TCoverage;

// The margin as its comment states it, not as the code has it.
constexpr double StatedCoverMargin = 1e-9;

// The exact test of a trial point against a cluster, through buckets of
// circles so that a few million points take a second.
class TExactOverlap {
 public:
  explicit TExactOverlap(const samplegen::TCircleList& list) {
    for (const samplegen::TCircle* c = list.Head(); c != nullptr; c = c->Next) {
      Circles_.push_back(*c);
      Reach_ = std::max(Reach_, std::fabs(c->R));
    }
    Bucket_ = std::max(1.0, 2.0 * Reach_);
    for (std::size_t i = 0; i < Circles_.size(); ++i) {
      Buckets_[Key(Circles_[i].X, Circles_[i].Y)].push_back(i);
    }
  }
  // As the definition tests it: R_i + r > |C_i - p| for some circle.
  bool Overlaps(double x, double y, double r) const {
    const auto [bx, by] = Key(x, y);
    // Every circle that can overlap lies within Reach_ + r of the point.
    const auto span = static_cast<long long>(std::ceil((Reach_ + std::max(0.0, r)) / Bucket_));
    for (long long dx = -span; dx <= span; ++dx) {
      for (long long dy = -span; dy <= span; ++dy) {
        const auto it = Buckets_.find({bx + dx, by + dy});
        if (it == Buckets_.end()) continue;
        for (const std::size_t i : it->second) {
          const samplegen::TCircle& c = Circles_[i];
          const double ex = c.X - x, ey = c.Y - y;
          if (c.R + r > std::sqrt(ex * ex + ey * ey)) return true;
        }
      }
    }
    return false;
  }

 private:
  std::pair<long long, long long> Key(double x, double y) const {
    return {static_cast<long long>(std::floor(x / Bucket_)),
            static_cast<long long>(std::floor(y / Bucket_))};
  }
  std::vector<samplegen::TCircle> Circles_;
  double Reach_ = 0.0;
  double Bucket_ = 1.0;
  std::map<std::pair<long long, long long>, std::vector<std::size_t>> Buckets_;
};

struct TClusterCase {
  const char* Name;
  int Position;
  std::uint32_t Seed;
  int N;
  std::function<double(int)> Given;  // the radius of circle i; normal radii when empty
  std::vector<double> Radii;         // the new radii to certify for
  friend void PrintTo(const TClusterCase& c, std::ostream* os) { *os << c.Name; }
};

// Small circles, so that outer rings hold several cells a sector.
double Small(int i) { return 0.4 + 0.2 * (i % 3); }

double Mixed(int i) {
  constexpr double Pattern[] = {3.0, 0.0, -1.0, 5.0, 0.5, -4.0, 12.0, 0.01, 2.5};
  return Pattern[i % 9];
}

class Coverage : public testing::TestWithParam<TClusterCase> {};

// A row's cluster, with the certificate laid out over it.
struct TCluster {
  samplegen::TFastPlacer Placer;
  samplegen::TRandomStream Random;
  samplegen::TSampler Sampler{Placer, Random};
  samplegen::TKnownCircles Known;
  TCoverage Coverage;
  samplegen::TTrialDistances Distances;

  explicit TCluster(const TClusterCase& c) : Random(c.Seed) {
    Sampler.Step = samplegen::StepFromSlider(c.Position, samplegen::AccuracyMax);
    Sampler.Limit = samplegen::NoLimit;
    if (c.Given) {
      std::vector<double> radii;
      for (int i = 0; i < c.N; ++i) radii.push_back(c.Given(i));
      Sampler.PlaceRadii(radii, {});
    } else {
      Sampler.PlaceSample(c.N, 5.0, 5.0, {});
    }
    Known.Sync(Sampler.CircleList);
    Coverage.Sync(Known);
    Distances.Prepare(Sampler.Step);
    Distances.Cover(2.0 * Known.MaxCentreDistance() + 400.0);
  }
};

// For each new radius and a fan of directions, alone and as a span, every
// trial point below the certified distance is overlapped by the exact test,
// and so is every one a march standing anywhere on the ray skips; and the
// certificate reaches well out, or it would be no use.
TEST_P(Coverage, HoldsEveryTrialPointBelowItsDistance) {
  const TClusterCase& c = GetParam();
  TCluster cluster(c);
  TCoverage& coverage = cluster.Coverage;
  ASSERT_TRUE(coverage.Built());
  const TExactOverlap exact(cluster.Sampler.CircleList);
  const samplegen::TTrialDistances& distances = cluster.Distances;
  const double step = cluster.Sampler.Step;

  constexpr int Directions = 397;
  for (const double r : c.Radii) {
    SCOPED_TRACE(testing::Message() << "radius " << r);
    const int level = coverage.LevelOf(r);
    std::vector<double> starts;
    std::size_t skippedBeyondStart = 0;
    for (int m = 0; m < Directions; ++m) {
      const double h = -0.001 + m * (samplegen::TwoPi / Directions);
      // A span of three directions shares the least start of its sectors.
      const double spanStart = coverage.Start(level, h, h + 2 * step);
      for (int turn = 0; turn < 3; ++turn) {
        const double hh = h + turn * step;
        const double start = turn == 0 ? coverage.Start(level, hh, hh) : spanStart;
        if (turn == 0) starts.push_back(start);
        const samplegen::portable::TSinCos u = samplegen::portable::SinCos(hh);
        const auto overlapped = [&](std::size_t k) {
          const samplegen::TPoint p = samplegen::PointAlong(u.Cos, u.Sin, distances.At(k));
          return exact.Overlaps(p.X, p.Y, r);
        };
        for (std::size_t k = 0; k < distances.Last() && distances.At(k) < start; ++k) {
          ASSERT_TRUE(overlapped(k))
              << "direction " << hh << ", trial distance " << distances.At(k) << " below " << start;
        }
        if (turn > 0) continue;
        // A march standing at any trial distance, or just past one.
        const TCoverage::TSectors sectors = TCoverage::SectorsOf(hh, hh);
        std::size_t checked = 0;
        for (std::size_t k = 0; k + 1 < distances.Last(); ++k) {
          for (const double t : {distances.At(k), std::nextafter(distances.At(k), 1e300)}) {
            const double past = coverage.Skip(level, sectors, t);
            for (std::size_t j = std::max(k, checked); j < distances.Last(); ++j) {
              if (!(distances.At(j) >= t && distances.At(j) < past)) break;
              ASSERT_TRUE(overlapped(j))
                  << "direction " << hh << ", trial distance " << distances.At(j)
                  << " skipped from " << t << " to " << past;
              checked = j + 1;
              if (distances.At(j) >= start) ++skippedBeyondStart;
            }
          }
        }
      }
    }
    if (r >= 2.0) {
      std::nth_element(starts.begin(), starts.begin() + Directions / 2, starts.end());
      EXPECT_GT(starts[Directions / 2], 0.3 * cluster.Known.MaxCentreDistance())
          << "the certificate reaches hardly anywhere";
      EXPECT_GT(skippedBeyondStart, 0u) << "no march would skip past a hole";
    }
  }
}

// A skip ends at the first ring, from the one a march stands in, that some
// sector's summary does not certify at the level; from anywhere in a ring.
TEST_P(Coverage, SkipsToTheFirstRingNotCertified) {
  TCluster cluster(GetParam());
  const TCoverage& coverage = cluster.Coverage;
  ASSERT_TRUE(coverage.Built());
  const double s = coverage.CellSize();
  const auto rings = static_cast<std::uint32_t>(coverage.Rings());
  for (const double r : GetParam().Radii) {
    const int level = coverage.LevelOf(r);
    if (level == TCoverage::NoLevel) continue;
    for (std::uint32_t a = 0; a < TCoverage::Sectors; a += 37) {
      for (std::uint32_t count = 1; count <= 2; ++count) {
        for (std::uint32_t k = 0; k < rings; ++k) {
          std::uint32_t end = rings;
          for (std::uint32_t n = 0; n < count; ++n) {
            std::uint32_t ring = k;
            while (ring < end &&
                   coverage.SectorLevel(ring, (a + n) % TCoverage::Sectors) <= level) {
              ++ring;
            }
            end = ring;
          }
          const double t = (k + 0.5) * s;
          const double expected = end > k ? s * end * (1.0 - 1e-12) : t;
          ASSERT_EQ(coverage.Skip(level, {a, count}, t), expected)
              << "radius " << r << ", sectors " << a << " + " << count << ", ring " << k;
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, Coverage,
    testing::Values(
        TClusterCase{"Normal3000", 3, 42, 3000, {}, {0.0, 0.3, 1.7, 2.5, 4.0, 6.3, 30.0}},
        TClusterCase{"Position4Normal1500", 4, 5, 1500, {}, {1.0, 3.1, 5.0, 8.0}},
        TClusterCase{"GivenMixed3000", 1, 8, 3000, Mixed, {-0.5, 0.01, 2.0, 3.3, 12.0}},
        TClusterCase{"GivenSmall20000", 3, 4, 20000, Small, {0.3, 0.6, 1.0}}),
    samplegen::testing_support::RowName());

// A certificate laid out over one circle at the origin.
struct TLoneCircle {
  samplegen::TCircleList List;
  samplegen::TKnownCircles Known;
  TCoverage Coverage{1};
  explicit TLoneCircle(double R) {
    List.AddCircle(1, 0.0, 0.0, R);
    Known.Sync(List);
    Coverage.Sync(Known);
  }
};

// A cell certified at a level by one circle lies, corners, edges and all,
// inside that circle grown by the level; each sector's summary of a ring is
// the largest level of the cells it overlaps.
TEST(CoverageCells, LieInsideTheCircleThatCertifiesThem) {
  TLoneCircle lone(1.0);
  samplegen::TCircleList& list = lone.List;
  samplegen::TKnownCircles& known = lone.Known;
  TCoverage& coverage = lone.Coverage;
  ASSERT_TRUE(coverage.Built());
  const double s = coverage.CellSize();
  // One circle where a ring's cells are fewer than its sectors, one far out
  // where a ring holds several cells a sector; both on the x axis, so that
  // their cells run on past the ring's last into its first.
  const double R = 3.0;
  const std::vector<double> centres = {60.0, 800.0};
  int ordinal = 2;
  for (const double centre : centres) list.AddCircle(ordinal++, 0.0, centre, R);
  known.Sync(list);
  coverage.Sync(known);
  std::size_t checked = 0;
  const samplegen::TCircle* circle = list.Head()->Next;
  for (const double centre : centres) {
    SCOPED_TRACE(testing::Message() << "circle at " << centre);
    const double cx = circle->X, cy = circle->Y;
    circle = circle->Next;
    const auto from = static_cast<std::size_t>((centre - 8) / s);
    const std::size_t to = std::min(coverage.Rings(), static_cast<std::size_t>((centre + 8) / s));
    ASSERT_GT(static_cast<double>(coverage.Rings()) * s, centre + 8);
    const bool wide = coverage.RingCells(from) < TCoverage::Sectors;
    ASSERT_EQ(wide, centre < 100.0);
    for (std::size_t k = from; k < to; ++k) {
      const std::size_t cells = coverage.RingCells(k);
      for (std::uint32_t a = 0; a < TCoverage::Sectors; ++a) {
        std::uint8_t most = 0;
        if (cells >= TCoverage::Sectors) {
          const std::size_t perSector = cells / TCoverage::Sectors;
          for (std::size_t n = 0; n < perSector; ++n) {
            most = std::max(most, coverage.CellLevel(k, a * perSector + n));
          }
        } else {
          most = coverage.CellLevel(k, a / (TCoverage::Sectors / cells));
        }
        ASSERT_EQ(coverage.SectorLevel(k, a), most) << "ring " << k << " sector " << a;
      }
      for (std::size_t cell = 0; cell < cells; ++cell) {
        const std::uint8_t level = coverage.CellLevel(k, cell);
        if (level > TCoverage::LevelCount) continue;
        ++checked;
        const double grown = R + level * coverage.LevelStep();
        const double w = coverage.RingWidth(k);
        // Points along the cell's four edges.
        for (int a = 0; a <= 8; ++a) {
          for (int b = 0; b <= 8; ++b) {
            if (a != 0 && a != 8 && b != 0 && b != 8) continue;
            const double rho = (static_cast<double>(k) + a / 8.0) * s;
            const double phi = (static_cast<double>(cell) + b / 8.0) * w;
            const double x = rho * std::cos(phi) - cx, y = rho * std::sin(phi) - cy;
            ASSERT_LT(std::sqrt(x * x + y * y), grown)
                << "ring " << k << " cell " << cell << " level " << int{level};
          }
        }
      }
    }
  }
  EXPECT_GT(checked, 200u);
}

// Where a cell's farthest point from a circle is the middle of its outer arc
// (the centre lies straight across the origin from the cell), its corners
// alone fall short of it: the cell is certified only at a level that takes
// the arc in.
TEST(CoverageCells, TakeInTheOuterArcBeyondTheirCorners) {
  TLoneCircle lone(4.0);
  TCoverage& coverage = lone.Coverage;
  ASSERT_TRUE(coverage.Built());
  const double s = coverage.CellSize();
  const double step = coverage.LevelStep();
  // Cell 0 of a ring out of the first circle's reach at every level.
  const auto k = static_cast<std::size_t>(std::ceil((4.0 + coverage.TopLevel()) / s)) + 1;
  ASSERT_EQ(coverage.CellLevel(k, 0), TCoverage::NotCovered);
  const double w = coverage.RingWidth(k);
  const double inner = static_cast<double>(k) * s, outer = inner + s;
  const double c = 20.0;
  const double across = w / 2 + std::numbers::pi;
  samplegen::TCircleList where;
  where.AddCircle(1, 0.0, 0.0, 4.0);
  where.AddCircle(2, across, c, 1.0);
  const double cx = where.Tail()->X, cy = where.Tail()->Y;
  double corner = 0.0;
  for (const double rho : {inner, outer}) {
    for (const double phi : {0.0, w}) {
      corner = std::max(corner, std::hypot(rho * std::cos(phi) - cx, rho * std::sin(phi) - cy));
    }
  }
  const double farthest = outer + c;
  ASSERT_GT(farthest - corner, 1e-6);
  // A radius whose circle, grown by one level step, holds the corners but
  // not the arc's middle.
  const double R = (corner + farthest) / 2 - step;
  lone.List.AddCircle(2, across, c, R);
  lone.Known.Sync(lone.List);
  coverage.Sync(lone.Known);
  const std::uint8_t level = coverage.CellLevel(k, 0);
  EXPECT_EQ(level, 2);
  EXPECT_LT(farthest, R + level * step);
}

// A placer that placed one sample places the next as a new one would: what
// it certified of the first is forgotten when the list is cleared.
TEST(CoverageCells, AreForgottenWithTheSample) {
  const auto place = [](samplegen::TSampler& sampler) {
    sampler.CircleList.ClearCircles();
    sampler.PlaceSample(1500, 5.0, 5.0, {});
    std::vector<samplegen::TCircle> out;
    for (const samplegen::TCircle* c = sampler.CircleList.Head(); c != nullptr; c = c->Next) {
      out.push_back(*c);
    }
    return out;
  };
  const double step = samplegen::StepFromSlider(3, samplegen::AccuracyMax);
  samplegen::TFastPlacer kept;
  samplegen::TRandomStream random(31);
  samplegen::TSampler again(kept, random);
  again.Step = step;
  again.Limit = samplegen::NoLimit;
  static_cast<void>(place(again));
  const std::vector<samplegen::TCircle> second = place(again);

  samplegen::TFastPlacer fresh;
  samplegen::TRandomStream skipped(31);
  skipped.Discard(3 * 1500);
  samplegen::TSampler anew(fresh, skipped);
  anew.Step = step;
  anew.Limit = samplegen::NoLimit;
  const std::vector<samplegen::TCircle> expected = place(anew);
  ASSERT_EQ(second.size(), expected.size());
  for (std::size_t i = 0; i < second.size(); ++i) {
    ASSERT_EQ(std::bit_cast<std::uint64_t>(second[i].X),
              std::bit_cast<std::uint64_t>(expected[i].X))
        << "circle " << i + 1;
    ASSERT_EQ(std::bit_cast<std::uint64_t>(second[i].Y),
              std::bit_cast<std::uint64_t>(expected[i].Y))
        << "circle " << i + 1;
  }
}

struct TMarginCase {
  const char* Name;
  double Below;  // farthest point, this many margins below R + level step
  bool Certified;
  friend void PrintTo(const TMarginCase& c, std::ostream* os) { *os << c.Name; }
};

class CoverMargin : public testing::TestWithParam<TMarginCase> {};

// A circle certifies a cell at a level only when the cell's farthest point
// lies more than the margin inside the circle grown by that level.
TEST_P(CoverMargin, CertifiesOnlyBeyondTheMargin) {
  TLoneCircle lone(4.0);
  const TCoverage& coverage = lone.Coverage;
  ASSERT_TRUE(coverage.Built());
  const double R = 40.0;
  for (const int j : {1, 5, 15}) {
    SCOPED_TRACE(testing::Message() << "level " << j);
    const double grown = R + j * coverage.LevelStep();
    const double margin = StatedCoverMargin * (grown + R + coverage.TopLevel() + 1.0);
    const double farthest = grown - GetParam().Below * margin;
    EXPECT_EQ(coverage.LevelFor(farthest, R), GetParam().Certified ? j : j + 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, CoverMargin,
                         testing::Values(TMarginCase{"WithinTheMargin", 0.5, false},
                                         TMarginCase{"BeyondTheMargin", 1.5, true}),
                         samplegen::testing_support::RowName());

TEST(CoverMargin, InsideTheCircleAndOutOfReach) {
  TLoneCircle lone(4.0);
  TCoverage& coverage = lone.Coverage;
  EXPECT_EQ(coverage.LevelFor(1.0, 4.0), 0);
  EXPECT_EQ(coverage.LevelFor(4.0 + coverage.TopLevel(), 4.0), TCoverage::NotCovered);
  EXPECT_EQ(coverage.LevelOf(-0.5), TCoverage::NoLevel);
  EXPECT_EQ(coverage.Start(TCoverage::NoLevel, 0.0, 0.0), 0.0);
}

}  // namespace
