// The application's one stream of uniform draws.
#pragma once

#include <cstdint>
#include <random>

namespace samplegen {

class TRandomStream {
 public:
  explicit TRandomStream(std::uint32_t seed = 0) : Engine_(seed) {}
  void Seed(std::uint32_t seed) { Engine_.seed(seed); }

  // A value in [0, 1) in steps of 2^-32; 0 itself can come.
  double Next() { return static_cast<double>(Engine_()) * 0x1p-32; }

  // Moves on as if Next had been called n times.
  void Discard(unsigned long long n) { Engine_.discard(n); }

 private:
  std::mt19937 Engine_;
};

// Milliseconds since midnight UTC, 0 to 86 399 999: the start-up seed.
std::uint32_t ClockSeed();

}  // namespace samplegen
