// The window's command line: the two texts it answers before any window is
// opened, and the arguments it refuses. Everything else is Qt's.
#pragma once

#include <string>

namespace samplegen {

enum class TWindowAction { Run, Help, ShowVersion, Refuse };

struct TWindowCommandLine {
  TWindowAction Action = TWindowAction::Run;
  std::string Message;  // for Refuse: one line, without the program's name
};

// Reads argv without Qt, so that --help and --version need no display and a
// mistyped option is refused whether or not one could be reached. Qt's own
// documented options pass, in Qt's single-dash or a double-dash form.
TWindowCommandLine ReadWindowCommandLine(int argc, const char* const* argv);

extern const char* const WindowUsageText;

}  // namespace samplegen
