// The placement search as the tool runs it: the same sweep and march as the
// straightforward definition, giving the same doubles bit for bit, but
// without walking the trial points that provably lie inside a placed circle.
#pragma once

#include <cstddef>
#include <vector>

#include "generation/placer.h"

namespace samplegen {

class TFastPlacer final : public TPlacer {
 public:
  // Step must be positive; the tool's steps lie in [0.01, 0.5].
  double FindPlace(const TCircleList& circles, double Step, double r, double startAngle,
                   double& bestAngle) override;

 private:
  // A placed circle seen by the new one: centre, the clearance rho = R + r
  // (as the overlap test forms it) and the squared-distance margin.
  struct TFlatCircle {
    double X, Y, Rho, RhoIn2, RhoOut2;
  };
  // Where one direction's ray meets a circle: trial distances strictly inside
  // (LoIn, HiIn) overlap it for certain, those outside [LoOut, HiOut] are clear
  // of it for certain, and the rest are tested exactly.
  struct TCrossing {
    double LoOut, HiOut, LoIn, HiIn;
    std::size_t Circle;
  };

  void PrepareDistances(double Step);
  void PrepareDirections(double Step, double startAngle);
  void PrepareCircles(const TCircleList& circles, double r, bool bucketed);
  void BucketCircles();
  std::size_t FirstDistanceNotBelow(double t, std::size_t from) const;
  // The crossing of circle i with the ray along (ux, uy); false when the ray
  // is clear of it for certain below best.
  bool Cross(std::size_t i, double ux, double uy, double best, TCrossing& x) const;
  bool OverlapsExactly(const TFlatCircle& c, double cosH, double sinH, double d) const;

  // Trial distances 0, Step, Step + Step, ... by repeated addition, up to the
  // first one at or above 400; the same for every direction of a run.
  double TableStep_ = 0.0;
  double InverseStep_ = 0.0;
  std::vector<double> Distances_;

  std::vector<double> Directions_;  // angles in visit order
  std::size_t FirstSweepSize_ = 0;
  std::vector<double> Unwrapped_;   // the same, the second sweep shifted by 2 pi: ascending
  std::vector<TFlatCircle> Circles_;
  std::vector<double> Theta_, Alpha_;        // angular position and half-width per circle
  std::vector<std::size_t> BucketStart_;     // candidates of direction j: Bucket_[start[j], start[j+1])
  std::vector<std::size_t> Bucket_;
  std::vector<TCrossing> Crossings_;
  std::vector<std::size_t> Chain_, NextChain_;  // circles the march jumped through
};

}  // namespace samplegen
