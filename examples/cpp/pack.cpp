// Packs 1000 circles of normal radii, then a list of given radii, and prints
// each sample's circle farthest from the origin.
#include <cmath>
#include <cstdio>

#include <samplegen/samplegen.h>

namespace {

void PrintFarthest(const samplegen::TSample& sample) {
  const samplegen::TPlacedCircle* far = &sample.front();
  for (const samplegen::TPlacedCircle& c : sample) {
    if (std::hypot(c.X, c.Y) > std::hypot(far->X, far->Y)) far = &c;
  }
  std::printf("%zu circles, farthest at (%.3f, %.3f) with radius %.3f\n", sample.size(), far->X,
              far->Y, far->R);
}

}  // namespace

int main() {
  samplegen::TSampleOptions options;
  options.SetSize(1000).SetMean(5).SetVariance(5).SetSeed(42);
  PrintFarthest(samplegen::Sample(options));

  samplegen::TSampleStream stream(
      samplegen::TSampleOptions().SetRadii({3, 1, 1, 0.5, 2, 0, -1, 4}).SetSeed(7));
  for (const samplegen::TSample& sample : stream.Next(3, 2)) PrintFarthest(sample);
  return 0;
}
