#include "generation/random_stream.h"

#include <chrono>

namespace samplegen {

std::uint32_t ClockSeed() {
  using namespace std::chrono;
  const auto ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  constexpr long long PerDay = 24LL * 60 * 60 * 1000;
  return static_cast<std::uint32_t>(((ms % PerDay) + PerDay) % PerDay);
}

}  // namespace samplegen
