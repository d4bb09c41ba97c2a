// What the marches remember of one another: the circles a march jumped
// through (its chain), the last chain in each angular bin, and for each
// circle the circles that came after it in chains. All of it is a guess:
// it decides how fast a march goes, never where it stops.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "generation/placer.h"

namespace samplegen {

inline constexpr std::uint32_t NoCircle = std::numeric_limits<std::uint32_t>::max();

class TMarchMemory {
 public:
  static constexpr std::size_t MaxBins = 256;
  // A chain longer than this is cut short: it is only a guess.
  static constexpr std::size_t ChainCap = 64;

  // About one bin per direction of the step, so a bin remembers the chain
  // of the last march at nearly its angle, from this call or the one before.
  void PrepareStep(double Step);
  // The circles from place n on are gone or changed: chains of earlier
  // generations no longer count, and their successors go.
  void ForgetFrom(std::size_t n);
  // Room for the successors of circles up to count.
  void Grow(std::size_t count) { Next_.resize(count, {NoCircle, NoCircle, NoCircle}); }

  std::size_t Bin(double h) const {
    const double turn = h < 0.0 ? h + TwoPi : h;
    const auto bin = static_cast<std::size_t>(turn * BinScale_);
    return bin < Bins_ ? bin : Bins_ - 1;
  }

  // The last chain of the bin, and its length (0 for an earlier generation's).
  const std::uint32_t* Chain(std::size_t bin) const { return &Data_[Slot_[bin] * ChainCap]; }
  std::size_t ChainLength(std::size_t bin) const {
    return Generation_[bin] == CurrentGeneration_ ? Length_[bin] : 0;
  }

  // Where the march being made writes its chain.
  std::uint32_t* NewChain() { return &Data_[Spare_ * ChainCap]; }
  // The new chain, of `length` circles (at most ChainCap), becomes the bin's.
  void StoreChain(std::size_t bin, std::size_t length) {
    std::swap(Slot_[bin], Spare_);
    Length_[bin] = length;
    Generation_[bin] = CurrentGeneration_;
    LastBin_ = bin;
  }
  // The bin of the chain stored last.
  std::size_t LastBin() const { return LastBin_; }

  // The last three different circles that followed circle i in a chain, or
  // NoCircle; they may name circles the list no longer has.
  const std::array<std::uint32_t, 3>& Successors(std::size_t i) const { return Next_[i]; }
  // Circle `after` came after circle i in a march.
  void Learn(std::uint32_t i, std::uint32_t after) {
    std::array<std::uint32_t, 3>& next = Next_[i];
    if (next[0] != after) next = {after, next[0], next[1] == after ? next[2] : next[1]};
  }

 private:
  // Invariant: bin b's chain is Data_[Slot_[b] * ChainCap ..] of Length_[b]
  // circles, valid while Generation_[b] == CurrentGeneration_; Spare_ is the
  // one slot no bin holds; Bins_ <= MaxBins bins cover [0, 2 pi).
  std::size_t Bins_ = MaxBins;
  double BinScale_ = 0.0;
  std::vector<std::uint32_t> Data_ = std::vector<std::uint32_t>((MaxBins + 1) * ChainCap);
  std::array<std::size_t, MaxBins> Slot_ = [] {
    std::array<std::size_t, MaxBins> first{};
    for (std::size_t b = 0; b < MaxBins; ++b) first[b] = b;
    return first;
  }();
  std::size_t Spare_ = MaxBins;
  std::array<std::size_t, MaxBins> Length_{};
  std::array<std::uint64_t, MaxBins> Generation_{};
  std::uint64_t CurrentGeneration_ = 1;
  std::size_t LastBin_ = MaxBins;
  std::vector<std::array<std::uint32_t, 3>> Next_;
};

}  // namespace samplegen
