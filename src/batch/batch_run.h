// The samples of a batch run: placed by the library's stream on several
// threads, each formatted where it was placed and handed out in order, so
// the bytes are the same for any number of threads.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "batch/batch_options.h"
#include "samplegen/samplegen.h"

namespace samplegen::batch {

// One sample as the batch writes it. Tsv: a line per circle, X<TAB>Y (and
// <TAB>R with Radii), points turned to commas with DecimalComma; with Trace,
// start angle, radius, X and Y as hexadecimal floats, separated by spaces
// (the start angles are needed then). Csv: the header "x,y" (or "x,y,r"
// with Radii), then X,Y(,R) lines. Svg: one document. With Contacts, the
// touching pairs instead: I<TAB>J (I,J under the header "i,j" for Csv),
// the circles numbered from 1.
std::string FormatSample(const TPlacedCircle* circles, const double* startAngles, std::size_t size,
                         const TOptions& options);

// C's %a form, written without the C library so no locale can touch it.
std::string HexFloat(double v);

struct TRunHooks {
  // Gets each block of formatted samples in order, with the index in this
  // run of the block's first sample; returning false stops the run before
  // its next sample.
  std::function<bool(const std::vector<std::string>& samples, unsigned long long first)> Deliver;
  // Called at least ten times a second while the run goes on, and after
  // each block; returning false stops the run before its next circle.
  std::function<bool(unsigned long long samplesDone)> Tick;
};

// Places options.Samples samples from where the stream stands on `jobs`
// threads. False when a hook stopped the run.
bool RunSamples(TSampleStream& stream, const TOptions& options, int jobs, const TRunHooks& hooks);

}  // namespace samplegen::batch
