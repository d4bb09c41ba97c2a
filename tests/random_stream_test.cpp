// The stream's generator against the standard library's, and its jump
// against walking the same way draw by draw.
#include <gtest/gtest.h>

#include <ostream>

#include "support/row_name.h"

#include <cstdint>
#include <random>
#include <vector>

#include "generation/random_stream.h"
#include "generation/stream_jump.h"

namespace {

using samplegen::TDrawCount;
using samplegen::TMersenneTwister;

// The next `n` draws, without moving the engine.
template <typename Engine>
std::vector<std::uint32_t> Peek(Engine e, std::size_t n) {
  std::vector<std::uint32_t> out(n);
  for (auto& v : out) v = static_cast<std::uint32_t>(e());
  return out;
}

TEST(MersenneTwister, GivesTheStandardLibrarysSequence) {
  for (const std::uint32_t seed : {0u, 1u, 5489u, 12345u, 4294967295u}) {
    TMersenneTwister ours(seed);
    std::mt19937 theirs(seed);
    // Three twists' worth, so the wrap-round of the twist is crossed.
    EXPECT_EQ(Peek(ours, 2000), Peek(theirs, 2000)) << "seed " << seed;
  }
  EXPECT_EQ(Peek(TMersenneTwister(), 10), Peek(std::mt19937(), 10));
}

// The table's polynomial is a recurrence of every output bit: bit b of
// draw k + 19937 is the sum of bit b of draws k + e over its terms x^e.
TEST(StreamJump, EveryOutputBitFollowsTheTablesRecurrence) {
  constexpr std::size_t L = samplegen::jump::Degree;
  for (const std::uint32_t seed : {1u, 2718u}) {
    std::mt19937 engine(seed);
    std::vector<std::uint32_t> draws(L + 3000);
    for (auto& d : draws) d = static_cast<std::uint32_t>(engine());
    for (std::size_t k = 0; k + L < draws.size(); ++k) {
      std::uint32_t sum = 0;
      for (const std::uint16_t e : samplegen::jump::CharacteristicTerms) sum ^= draws[k + e];
      ASSERT_EQ(sum, draws[k + L]) << "seed " << seed << ", draw " << k;
    }
  }
}

struct TJumpCase {
  const char* Name;
  std::uint64_t Before;  // draws walked first: where in its twist the engine stands
  std::uint64_t Count;
  friend void PrintTo(const TJumpCase& c, std::ostream* os) { *os << c.Name; }
};

class JumpAgainstWalk : public testing::TestWithParam<TJumpCase> {};

TEST_P(JumpAgainstWalk, GivesTheSameDraws) {
  const TJumpCase& c = GetParam();
  TMersenneTwister jumped(4711), walked(4711);
  jumped.Walk(c.Before);
  walked.Walk(c.Before);
  jumped.Jump({0, c.Count});
  walked.Walk(c.Count);
  // Past the next twist as well: the jumped window must make the right words.
  EXPECT_EQ(Peek(jumped, 1500), Peek(walked, 1500));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JumpAgainstWalk,
    testing::Values(TJumpCase{"Nothing", 0, 0}, TJumpCase{"OneFresh", 0, 1},
                    TJumpCase{"OneInTheTwist", 5, 1},
                    TJumpCase{"ToTheTwistsEnd", 100, 524},  // within the twisted words
                    TJumpCase{"JustPastTheTwist", 100, 525},
                    TJumpCase{"AWholeTwistFromItsStart", 624, 624},
                    TJumpCase{"AWholeTwistFromItsEnd", 623, 624}, TJumpCase{"TheDegree", 7, 19937},
                    TJumpCase{"PastTheDegree", 7, 19938}, TJumpCase{"Long", 301, 1000003},
                    TJumpCase{"APowerOfTwo", 624, std::uint64_t{1} << 23}),
    samplegen::testing_support::RowName());

TEST(StreamJump, JumpsAddUpPastSixtyFourBits) {
  // 10^15 samples of 3 * 10^5 draws: 69 bits. One jump, or two that meet.
  const TDrawCount whole = TDrawCount::Product(300000, 1000000000000000ull);
  ASSERT_FALSE(whole.Fits64());
  TMersenneTwister once(99), twice(99);
  once.Jump(whole);
  twice.Jump(TDrawCount::Product(300000, 999999999999999ull));
  twice.Jump({0, 299990});
  twice.Walk(10);
  EXPECT_EQ(Peek(once, 700), Peek(twice, 700));
  // 2^64 from within a twist: the words left in it borrow from High.
  TMersenneTwister whole64(5), halves(5);
  whole64.Walk(1);
  halves.Walk(1);
  whole64.Jump({1, 0});
  halves.Jump({0, std::uint64_t{1} << 63});
  halves.Jump({0, std::uint64_t{1} << 63});
  EXPECT_EQ(Peek(whole64, 700), Peek(halves, 700));
}

TEST(DrawCount, ProductIsExact) {
  struct TRow {
    std::uint64_t A, B, High, Low;
  };
  for (const TRow r : {TRow{0, 5, 0, 0}, TRow{3, 1000000000000000ull, 0, 3000000000000000ull},
                       TRow{300000, 1000000000000000ull, 16, 4852094820647174144ull},
                       TRow{~0ull, ~0ull, ~0ull - 1, 1},
                       TRow{0xffffffffull, 0x100000001ull, 0, 0xffffffffffffffffull},
                       TRow{0x100000000ull, 0x100000000ull, 1, 0}}) {
    const TDrawCount c = TDrawCount::Product(r.A, r.B);
    EXPECT_EQ(c.High, r.High) << r.A << " * " << r.B;
    EXPECT_EQ(c.Low, r.Low) << r.A << " * " << r.B;
  }
}

// Discard walks a short way and jumps a long one: both give the standard
// library's draws.
TEST(RandomStream, DiscardGivesTheStandardLibrarysDrawsShortOrLong) {
  constexpr std::uint64_t From = samplegen::TRandomStream::JumpFrom;
  for (const std::uint64_t n : {std::uint64_t{0}, std::uint64_t{700}, From - 1, From, From + 1}) {
    samplegen::TRandomStream ours(31);
    std::mt19937 theirs(31);
    ours.Next();
    theirs();
    ours.Discard(n);
    theirs.discard(n);
    for (int i = 0; i < 1000; ++i) {
      ASSERT_EQ(ours.Next(), static_cast<double>(theirs()) * 0x1p-32) << n << ", draw " << i;
    }
  }
}

}  // namespace
