// The placement search as the tool runs it: the same sweep and march as the
// straightforward placement, giving the same doubles bit for bit, but
// without walking the trial points that provably lie inside a placed circle.
//
// Its parts, each with one job:
//   TTrialDistances  trial_distances.h   the march's distances, one table per step
//   TKnownCircles    known_circles.h     the list's circles as arrays, kept from call to call
//   TCircleGrid      circle_grid.h       which circles can hold a trial point
//   TCoverage        coverage.h          how far out every direction is covered
//   TMarchMemory     march_memory.h      the chains of earlier marches and the successors in them
//   StretchLost      stretch_bound.h     directions shown lost without a march
//   TSweepDirection  sweep_direction.h   the direction a sweep marches along
// and margins.h holds every margin the argument in fast_placer.cpp rests on.
// The rest of the tool sees none of this: it asks placer.h for a placer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "generation/placement/circle_grid.h"
#include "generation/placement/coverage.h"
#include "generation/placement/known_circles.h"
#include "generation/placement/march_memory.h"
#include "generation/placement/sure_inside.h"
#include "generation/placement/trial_distances.h"
#include "generation/placer.h"

namespace samplegen {

class TFastPlacer final : public TPlacer {
 public:
  using TPlacer::FindPlace;
  // Step must be positive; the tool's steps lie in [0.01, 0.5]. The limit is
  // InitialBest or NoLimit.
  double FindPlace(const TCircleList& circles, double Step, double r, double startAngle,
                   double& bestAngle, double limit) override;

 private:
  struct TMarch;
  struct TBest;

  void Prepare(const TCircleList& circles, double Step, double r, double limit);
  // A finite start that no free distance of this call can reach.
  double StartBeyondReach(double r) const;
  // One sweep over the directions from..., below `below`.
  void Sweep(double from, double below, TBest& kept);
  // Marches one direction; true when the remembered circles alone, from its
  // start on, covered every trial point below the best.
  // `start` gets where it began: every trial point below it was held without
  // a chain.
  bool March(double h, double ux, double uy, TBest& best, double& start);
  // The steps of a march, in order.
  bool Jump(TMarch& m, std::uint32_t i) const;
  // Carries a march past the rings beyond it that the certificate holds.
  void SkipCertified(TMarch& m) const;
  void FollowChain(TMarch& m, std::size_t bin, double last) const;
  void FollowSuccessors(TMarch& m, double last);
  void WalkGrid(TMarch& m, std::size_t k, TBest& best);

  double CosStep_ = 1.0, SinStep_ = 0.0;  // the turn from one direction to the next
  TTrialDistances Distances_;
  TKnownCircles Known_;
  TCircleGrid Grid_;
  TCoverage Coverage_;
  TMarchMemory Memory_;

  // The best distance this call's sweep starts from: its limit, or one that
  // never binds in place of NoLimit. The trial distances cover it.
  double Start_ = InitialBest;
  // This call's radius, and for each circle rho |rho| - Delta, rho = R + r:
  // the squared distance below which a point overlaps it for certain (never
  // positive for a circle that cannot overlap).
  double Radius_ = 0.0;
  TSureInside In2_;
  bool StartsInFirst_ = false;      // the first circle holds the origin for certain
  double StartExit_ = 0.0;          // and every march leaves it here (0 without it)
  int Level_ = TCoverage::NoLevel;  // this call's level of the certificate
  bool FollowSuccessors_ = false;
  // A short list has no grid: every trial point looks at All_, the circles
  // 0..n-1 in an order the walk may change, with this call's margin Delta_.
  bool ScanAll_ = false;
  double Delta_ = 0.0;
  std::vector<std::uint32_t> All_;
};

}  // namespace samplegen
