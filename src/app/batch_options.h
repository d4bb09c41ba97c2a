// The command line of samplegen-batch: GNU option forms through getopt_long,
// every value checked against its range.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace samplegen::batch {

// How a sample is written: tab-separated lines (the default), comma-separated
// lines under a header, or an SVG document.
enum class TFormat { Tsv, Csv, Svg };

struct TOptions {
  int Size = 10;
  double Mean = 2.0;
  double Variance = 0.5;
  int Accuracy = 3;
  bool HaveSeed = false;
  std::uint32_t Seed = 0;
  long Samples = 1;
  long Skip = 0;
  int Jobs = 0;  // 0: one per hardware thread
  bool Trace = false;
  bool Radii = false;
  bool DecimalComma = false;
  bool Quiet = false;
  TFormat Format = TFormat::Tsv;
  std::string OutputDir;   // empty: standard output; else one file a sample
  std::string RadiusFile;  // empty: normal radii; "-": standard input
  // The radii read from RadiusFile, placed in order in place of Size
  // normal radii; filled by the caller, since parsing reads no files.
  std::vector<double> GivenRadii;
};

// The file name of a sample in an output folder: its number in the seed's
// stream, from 1, at least four digits ("sample-0001.svg").
std::string SampleFileName(long number, TFormat format);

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
