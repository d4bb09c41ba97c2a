// The direction a sweep marches along, as an approximate unit vector: the
// exact cos and sin every Reseed directions, and between them the last one
// turned by Step. Claim [3] of fast_placer.cpp bounds how far it strays.
#pragma once

#include <cmath>

#include "generation/placement/margins.h"
#include "generation/portable_math.h"

namespace samplegen {

class TSweepDirection {
 public:
  // The turn from one direction to the next, as cos Step and sin Step.
  TSweepDirection(double cosStep, double sinStep) : CosStep_(cosStep), SinStep_(sinStep) {}

  // On to h, the sweep's next direction; the first is taken afresh.
  void MoveTo(double h) {
    if (SinceExact_ == 0) {
      // A sweep that starts at 0 needs no library call.
      if (h == 0.0) {
        X_ = 1.0;
        Y_ = 0.0;
      } else {
        const portable::TSinCos u = portable::SinCos(h);
        X_ = u.Cos;
        Y_ = u.Sin;
      }
    } else {
      const double x = X_ * CosStep_ - Y_ * SinStep_;
      Y_ = Y_ * CosStep_ + X_ * SinStep_;
      X_ = x;
    }
    SinceExact_ = (SinceExact_ + 1) % Reseed;
  }

  double X() const { return X_; }
  double Y() const { return Y_; }

 private:
  double CosStep_, SinStep_;
  double X_ = 0.0, Y_ = 0.0;
  int SinceExact_ = 0;  // directions since the last exact one, modulo Reseed
};

}  // namespace samplegen
