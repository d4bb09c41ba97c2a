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
  options.Size = 1000;
  options.Mean = 5;
  options.Variance = 5;
  options.Seed = 42;
  PrintFarthest(samplegen::Sample(options));

  samplegen::TSampleOptions given;
  given.Radii = {3, 1, 1, 0.5, 2, 0, -1, 4};
  given.Seed = 7;
  samplegen::TSampleStream stream(given);
  for (const samplegen::TSample& sample : stream.Next(3, 2)) PrintFarthest(sample);
  return 0;
}
