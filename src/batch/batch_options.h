// The command line of samplegen-batch: GNU option forms through getopt_long,
// every value checked against its range.
#pragma once

#include <string>

#include "samplegen/samplegen.h"

namespace samplegen::batch {

// How a sample is written: tab-separated lines (the default), comma-separated
// lines under a header, or an SVG document.
enum class TFormat { Tsv, Csv, Svg };

struct TOptions {
  // What a sample is, the seed and the skip, as the library takes them; the
  // radii read from RadiusFile go into Sample.Radii, filled by the caller,
  // since parsing reads no files.
  TSampleOptions Sample;
  long long Samples = 1;
  int Jobs = 0;  // 0: one per hardware thread
  bool Trace = false;
  bool Contacts = false;  // each sample's touching pairs instead of its circles
  bool Radii = false;
  bool DecimalComma = false;
  bool Quiet = false;
  TFormat Format = TFormat::Tsv;
  std::string OutputDir;   // empty: standard output; else one file a sample
  std::string RadiusFile;  // empty: normal radii; "-": standard input
};

// The file name of a sample in an output folder: its number in the seed's
// stream, from 1, at least four digits ("sample-0001.svg"); of its
// contacts, "contacts-0001.tsv".
std::string SampleFileName(unsigned long long number, TFormat format, bool contacts = false);

// What the command line asks for: a run, or one of the two texts.
enum class TAction { Run, Help, Version };

struct TParsed {
  TAction Action = TAction::Run;
  TOptions Options;
};

// Thrown for a command line that cannot be run; the text is one line for
// standard error, without the program's name.
struct EUsage {
  std::string Message;
};

// Parses argv. Throws EUsage for an unknown option, a missing or bad value,
// an operand, or options that do not go together.
TParsed ParseOptions(int argc, char** argv);

extern const char* const UsageText;

}  // namespace samplegen::batch
