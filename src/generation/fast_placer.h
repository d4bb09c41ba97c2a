// The placement search as the tool runs it: the same sweep and march as the
// straightforward definition, giving the same doubles bit for bit, but
// without walking the trial points that provably lie inside a placed circle.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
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
  // Where one direction's ray meets a circle: trial distances strictly inside
  // (LoIn, HiIn) overlap it for certain, those outside [LoOut, HiOut] are clear
  // of it for certain, and the rest are tested exactly.
  struct TCrossing {
    double LoOut, HiOut, LoIn, HiIn;
    std::size_t Circle;
  };
  // What does not change while a circle stays in the list; kept from call
  // to call and checked against the list by value.
  struct TKnownCircle {
    double X, Y, R, Centre, Theta;
  };

  void PrepareDistances(double Step);
  void ForgetFrom(std::size_t n);
  void PrepareCircles(const TCircleList& circles, double r, double startAngle);
  // Marches one direction; true when the remembered circles alone covered
  // it up to best.
  bool March(double h, double phi, double ux, double uy, double& best, double& bestAngle);
  bool CoversAhead(double ux, double uy, double span, double best) const;
  bool Cross(std::size_t i, double ux, double uy, double best, TCrossing& x) const;
  std::size_t FirstDistanceNotBelow(double t, std::size_t from) const;

  // Trial distances 0, Step, Step + Step, ... by repeated addition, up to the
  // first one at or above 400; the same for every direction of a run.
  double TableStep_ = 0.0;
  double InverseStep_ = 0.0;
  std::vector<double> Distances_;

  std::vector<TKnownCircle> Known_;

  // The circles that can overlap the new one (clearance rho = R + r > 0),
  // one array per quantity: centre, rho, rho^2 -+ the margin, and the
  // direction ranges [Lo1, Hi1], [Lo2, Hi2] (angles unwrapped from the start
  // angle) of the rays that can meet the circle.
  std::vector<double> X_, Y_, Centre_, Rho_, RhoIn2_, RhoOut2_, Lo1_, Hi1_, Lo2_, Hi2_;

  std::vector<TCrossing> Crossings_;
  // Circles a march jumped through, by place in the list: the last march's
  // in each of MemoBins angular bins, and which bin holds the previous
  // direction's (MemoBins for none).
  std::vector<std::uint32_t> NextChain_;
  std::size_t ChainBin_ = MemoBins;
  std::size_t Bins_ = MemoBins;  // bins in use, fewer for coarse steps
  double BinScale_ = 0.0;
  std::size_t MemoBin(double h) const;
  std::array<std::vector<std::uint32_t>, MemoBins> Memo_;
  std::array<std::uint64_t, MemoBins> MemoGeneration_{};
  std::uint64_t Generation_ = 1;
};

}  // namespace samplegen
