#include "generation/march_memory.h"

#include <algorithm>
#include <cmath>
#include <utility>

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

void TMarchMemory::StoreChain(std::size_t bin, std::size_t length) {
  std::swap(Slot_[bin], Spare_);
  Length_[bin] = length;
  Generation_[bin] = CurrentGeneration_;
  LastBin_ = bin;
}

void TMarchMemory::LearnSuccessors(const std::uint32_t* chain, std::size_t length) {
  for (std::size_t n = 0; n + 1 < length; ++n) {
    std::array<std::uint32_t, 3>& next = Next_[chain[n]];
    const std::uint32_t after = chain[n + 1];
    if (next[0] != after) next = {after, next[0], next[1] == after ? next[2] : next[1]};
  }
}

}  // namespace samplegen
