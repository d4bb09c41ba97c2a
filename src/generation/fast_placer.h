// The placement search as the tool runs it: the same sweep and march as the
// straightforward definition, giving the same doubles bit for bit, but
// without walking the trial points that provably lie inside a placed circle.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "generation/placer.h"

namespace samplegen {

inline constexpr std::size_t MemoBins = 256;

class TFastPlacer final : public TPlacer {
 public:
  // Step must be positive; the tool's steps lie in [0.01, 0.5].
  double FindPlace(const TCircleList& circles, double Step, double r, double startAngle,
                   double& bestAngle) override;

 private:
  void PrepareDistances(double Step);
  void ForgetFrom(std::size_t n);
  void Remember(const TCircle& c);
  void PrepareCircles(const TCircleList& circles, double r);
  double GridReach(std::size_t i) const;
  bool FileInGrid(std::size_t i);
  void RebuildGrid(double r, double bound);
  void SyncGrid(double r, double bound);
  std::size_t GridIndex(double v) const;
  // Marches one direction; true when the remembered circles (the chains and
  // the circles that came next in them) alone covered it up to best.
  bool March(double h, double ux, double uy, double& best, double& bestAngle);
  bool CoversAhead(double ux, double uy, double span, double best) const;
  std::size_t FirstDistanceNotBelow(double t, std::size_t from) const;
  std::size_t MemoBin(double h) const;

  // Trial distances 0, Step, Step + Step, ... by repeated addition, up to the
  // first one at or above 400; the same for every direction of a run.
  double TableStep_ = 0.0;
  double InverseStep_ = 0.0;
  double MaxGap_ = 0.0;                   // the widest gap between neighbouring entries
  double CosStep_ = 1.0, SinStep_ = 0.0;  // the turn from one direction to the next
  std::vector<double> Distances_;

  // The list's circles by place, and what does not change while a circle
  // stays in the list: kept from call to call and checked against the list
  // bit for bit. Centre is the centre's distance from the origin.
  std::vector<double> KnownX_, KnownY_, KnownR_, KnownCentre_;
  // For each circle, the last three different circles that followed it in a
  // chain (or none): a guess, checked against the list's length when used.
  std::vector<std::array<std::uint32_t, 3>> Next_;
  double MaxCentre_ = 0.0;
  double MaxR_ = -std::numeric_limits<double>::infinity();

  // This call's radius, and for each circle rho |rho| - Delta, rho = R + r:
  // the squared distance below which a point overlaps it for certain.
  double Radius_ = 0.0;
  std::vector<double> In2_;
  bool StartsInFirst_ = false;  // the first circle holds the origin for certain
  double StartExit_ = 0.0;      // and every march leaves it here

  // The grid over the list's circles (see the .cpp): cell (x, y) is
  // Cells_[y * GridSide_ + x]; Filed_ circles of the list are in it.
  // Bound_ is the K of the margin argument while the grid lasts, Delta_ the
  // margin it gives.
  bool GridValid_ = false;
  double Bound_ = 0.0;
  double Delta_ = 0.0;
  double GridRadius_ = 0.0;
  double LargestRadius_ = -std::numeric_limits<double>::infinity();
  std::size_t GridSide_ = 1;
  double GridOrigin_ = 0.0;
  double CellSize_ = 1.0;
  double GridScale_ = 1.0;
  std::size_t Filed_ = 0;
  std::vector<std::vector<std::uint32_t>> Cells_;

  // Circles a march jumped through, by place in the list: the last march's
  // in each of MemoBins angular bins, and which bin holds the one just made
  // (MemoBins for none), for the span certificate. A chain is only a guess, so one that
  // outgrows its slot is cut short. Each bin's chain is in slot
  // MemoSlot_[bin]; the march being made writes the spare one, which then
  // takes the bin's place.
  static constexpr std::size_t MemoCap = 64;
  const std::uint32_t* Chain(std::size_t bin) const { return &MemoData_[MemoSlot_[bin] * MemoCap]; }
  std::size_t ChainBin_ = MemoBins;  // the bin of the last march's chain
  bool FollowSuccessors_ = false;    // try the circles that came next (longer lists)
  std::size_t Bins_ = MemoBins;      // bins in use, fewer for coarse steps
  double BinScale_ = 0.0;
  std::vector<std::uint32_t> MemoData_ = std::vector<std::uint32_t>((MemoBins + 1) * MemoCap);
  std::array<std::size_t, MemoBins> MemoSlot_ = [] {
    std::array<std::size_t, MemoBins> first{};  // (Qt takes "slots" for a word of its own)
    for (std::size_t b = 0; b < MemoBins; ++b) first[b] = b;
    return first;
  }();
  std::size_t Spare_ = MemoBins;
  std::array<std::size_t, MemoBins> MemoLength_{};
  std::array<std::uint64_t, MemoBins> MemoGeneration_{};
  std::uint64_t Generation_ = 1;
};

}  // namespace samplegen
