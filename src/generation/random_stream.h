// The application's one stream of uniform draws: the 32-bit Mersenne
// twister, word for word the sequence of std::mt19937 for the same seed, with
// its state in our hands so that the stream can jump ahead.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace samplegen {

// A count of draws that may exceed 64 bits: samples to pass over times the
// draws of one sample (10^15 samples of 3 * 10^6 draws need 72 bits).
struct TDrawCount {
  std::uint64_t High = 0;
  std::uint64_t Low = 0;

  // `times` copies of `draws`, exactly.
  static TDrawCount Product(std::uint64_t draws, std::uint64_t times);
  bool Fits64() const { return High == 0; }
};

// MT19937 as the C++ standard defines it (n 624, m 397, the twist matrix
// 0x9908b0df, tempering and the linear seeding of a 32-bit seed).
class TMersenneTwister {
 public:
  static constexpr std::size_t N = 624;
  static constexpr std::size_t M = 397;

  explicit TMersenneTwister(std::uint32_t seed = 5489u) { Seed(seed); }
  void Seed(std::uint32_t seed);

  std::uint32_t operator()() {
    if (Next_ == N) Twist();
    return Temper(State_[Next_++]);
  }

  // The word that follows a window: from the top bit of its oldest word,
  // the lower 31 bits of the next one, and the word M places on.
  static std::uint32_t NextWord(std::uint32_t oldest, std::uint32_t second, std::uint32_t middle) {
    const std::uint32_t y = (oldest & 0x80000000u) | (second & 0x7fffffffu);
    return middle ^ (y >> 1) ^ ((y & 1u) != 0 ? 0x9908b0dfu : 0u);
  }

  // Moves on as if called `n` times, one draw after another.
  void Walk(std::uint64_t n);
  // Moves on as if called `count` times, in time logarithmic in the count:
  // the transition raised to that power, as a polynomial of the transition
  // (see stream_jump.h). Gives exactly what Walk gives.
  void Jump(TDrawCount count);

 private:
  static std::uint32_t Temper(std::uint32_t y) {
    y ^= y >> 11;
    y ^= (y << 7) & 0x9d2c5680u;
    y ^= (y << 15) & 0xefc60000u;
    return y ^ (y >> 18);
  }
  void Twist();

  // Invariant: State_ holds 624 consecutive words of the sequence, the
  // oldest first; the draws State_[0..Next_) have been given out, those from
  // Next_ on have not. At Next_ == N every word has been given out and the
  // next call twists in 624 new ones.
  std::array<std::uint32_t, N> State_{};
  std::size_t Next_ = N;
};

class TRandomStream {
 public:
  // From this many draws on, Discard jumps: a walk costs about
  // a nanosecond a draw, a jump about ten milliseconds whatever its length.
  static constexpr std::uint64_t JumpFrom = std::uint64_t{1} << 23;

  explicit TRandomStream(std::uint32_t seed = 0) : Engine_(seed) {}
  void Seed(std::uint32_t seed) { Engine_.Seed(seed); }

  // A value in [0, 1) in steps of 2^-32; 0 itself can come.
  double Next() { return static_cast<double>(Engine_()) * 0x1p-32; }

  // Moves on as if Next had been called n times: draw by draw for a short
  // way, by a jump for a long one, with the same result either way.
  void Discard(std::uint64_t n) { Discard(TDrawCount{0, n}); }
  void Discard(TDrawCount n);

 private:
  TMersenneTwister Engine_;
};

// Milliseconds since midnight UTC, 0 to 86 399 999: the window's start-up seed.
std::uint32_t ClockSeed();

// A seed from the operating system's entropy: what a stream takes when it
// is given none, so that unseeded runs are independent of one another.
std::uint32_t EntropySeed();

}  // namespace samplegen
