// The samples of a batch run, placed on several threads and handed out in
// order, so the bytes are the same for any number of threads.
//
// Sample k of a seed's stream takes the 3N draws that follow those of samples
// 1..k-1 (three per circle: start angle and the two of the normal radius; one
// per given radius), so a thread can start anywhere by advancing its own copy
// of the stream.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/batch_options.h"
#include "generation/circle_list.h"
#include "generation/sampler.h"

namespace samplegen::batch {

// One sample as the batch writes it. Tsv: a line per circle, X<TAB>Y (and
// <TAB>R with Radii), points turned to commas with DecimalComma; with Trace,
// start angle, radius, X and Y as hexadecimal floats, separated by spaces.
// Csv: the header "x,y" (or "x,y,r" with Radii), then X,Y(,R) lines. Svg:
// one document. The placements are the sampler's reports for the list's
// circles, in order.
std::string FormatSample(const TCircleList& circles, const std::vector<TPlacement>& placements,
                         const TOptions& options);

// C's %a form, written without the C library so no locale can touch it.
std::string HexFloat(double v);

struct TRunHooks {
  // Gets each block of formatted samples in order, with the index in this
  // run of the block's first sample; returning false stops the run before
  // its next sample.
  std::function<bool(const std::vector<std::string>& samples, long first)> Deliver;
  // Called a few times a second while the run waits for a block, and after
  // each block; returning false stops the run before its next sample.
  std::function<bool(long samplesDone)> Tick;
  // Called every few milliseconds while the stream is advanced past the
  // skipped samples, and once at the end; returning false stops the run.
  std::function<bool(long samplesSkipped)> Skipped;
};

// Places options.Samples samples from sample options.Skip + 1 of the seed's
// stream on `jobs` threads; a skip of many samples takes a while (the
// stream is advanced draw by draw), and can be stopped through Skipped. At most a few blocks per
// thread wait to be handed out, whatever the number of samples.
void RunSamples(const TOptions& options, std::uint32_t seed, int jobs, const TRunHooks& hooks);

}  // namespace samplegen::batch
