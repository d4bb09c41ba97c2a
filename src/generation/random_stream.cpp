#include "generation/random_stream.h"

#include <algorithm>
#include <chrono>
#include <random>

#include "generation/stream_jump.h"

namespace samplegen {

TDrawCount TDrawCount::Product(std::uint64_t draws, std::uint64_t times) {
  // Schoolbook on 32-bit halves, so that no compiler needs a 128-bit type.
  const std::uint64_t a0 = draws & 0xffffffffu, a1 = draws >> 32;
  const std::uint64_t b0 = times & 0xffffffffu, b1 = times >> 32;
  const std::uint64_t low = a0 * b0;
  const std::uint64_t mid1 = a1 * b0, mid2 = a0 * b1;
  const std::uint64_t carry = ((low >> 32) + (mid1 & 0xffffffffu) + (mid2 & 0xffffffffu)) >> 32;
  TDrawCount c;
  c.Low = draws * times;
  c.High = a1 * b1 + (mid1 >> 32) + (mid2 >> 32) + carry;
  return c;
}

void TMersenneTwister::Seed(std::uint32_t seed) {
  State_[0] = seed;
  for (std::uint32_t i = 1; i < N; ++i) {
    State_[i] = 1812433253u * (State_[i - 1] ^ (State_[i - 1] >> 30)) + i;
  }
  Next_ = N;
}

void TMersenneTwister::Twist() {
  // Words past the end wrap round to the ones made earlier in this twist.
  std::size_t i = 0;
  for (; i < N - M; ++i) State_[i] = NextWord(State_[i], State_[i + 1], State_[i + M]);
  for (; i < N - 1; ++i) State_[i] = NextWord(State_[i], State_[i + 1], State_[i + M - N]);
  State_[N - 1] = NextWord(State_[N - 1], State_[0], State_[M - 1]);
  Next_ = 0;
}

void TMersenneTwister::Walk(std::uint64_t n) {
  while (n > 0) {
    if (Next_ == N) Twist();
    const std::uint64_t step = std::min<std::uint64_t>(n, N - Next_);
    Next_ += static_cast<std::size_t>(step);
    n -= step;
  }
}

void TMersenneTwister::Jump(TDrawCount count) {
  // The words already twisted in come first; then the window is one whose
  // every word was given out, which a jump moves exactly (stream_jump.h).
  const std::uint64_t left = N - Next_;
  if (count.Fits64() && count.Low <= left) {
    Next_ += static_cast<std::size_t>(count.Low);
    return;
  }
  if (count.Low < left) --count.High;
  count.Low -= left;
  State_ = jump::Advanced(State_, count);
  Next_ = N;
}

void TRandomStream::Discard(TDrawCount n) {
  if (n.Fits64() && n.Low < JumpFrom) {
    Engine_.Walk(n.Low);
  } else {
    Engine_.Jump(n);
  }
}

std::uint32_t ClockSeed() {
  using namespace std::chrono;
  const auto ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  constexpr long long PerDay = 24LL * 60 * 60 * 1000;
  return static_cast<std::uint32_t>(((ms % PerDay) + PerDay) % PerDay);
}

std::uint32_t EntropySeed() {
  std::random_device entropy;
  return static_cast<std::uint32_t>(entropy());
}

}  // namespace samplegen
