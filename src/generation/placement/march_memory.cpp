#include "generation/placement/march_memory.h"

#include <algorithm>
#include <cmath>

namespace samplegen {

namespace {

// Tuning only: at least this many bins, however coarse the step.
constexpr double MinBins = 8.0;

}  // namespace

void TMarchMemory::PrepareStep(double Step) {
  Bins_ = static_cast<std::size_t>(
      std::clamp(std::nearbyint(TwoPi / Step), MinBins, static_cast<double>(MaxBins)));
  BinScale_ = static_cast<double>(Bins_) / TwoPi;
  ++CurrentGeneration_;
}

void TMarchMemory::ForgetFrom(std::size_t n) {
  Next_.resize(n);
  // The chains name circles by their place in the list.
  ++CurrentGeneration_;
  LastBin_ = MaxBins;
}

}  // namespace samplegen
