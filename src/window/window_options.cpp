/*
 * Scans the arguments once, left to right, and decides between running, answering with a text and
 * refusing. An option word is stripped of its dashes and of any '=value', then looked up in a
 * table of Qt's options, which also tells whether the next word belongs to it. A refusal is held
 * while the scan goes on, and a help or version word returns at once in its place.
 */
#include "window/window_options.h"

#include "generation/escaped_argument.h"

#include <array>
#include <string_view>

namespace samplegen {

const char* const WindowUsageText =
    "Usage: samplegen [Qt options]\n"
    "Opens the random sample generator's window: N non-overlapping circles with\n"
    "normally distributed radii, packed around an origin; the window's fields hold\n"
    "every parameter. samplegen-batch(1) draws the same samples without a window.\n"
    "\n"
    "  -h, --help     show this help\n"
    "      --version  show the version\n"
    "\n"
    "Exit status: 0 when the window is closed, 1 when no window can be opened\n"
    "(no display), 2 for an unknown option.\n";

namespace {

struct TQtOption {
  std::string_view Name;
  // When true, a separate next word is stepped over instead of being refused as an operand.
  bool TakesValue;
};

// The options QGuiApplication and QApplication document for every platform
// and for X11; Qt removes them from the arguments itself.
constexpr std::array<TQtOption, 17> QtOptions{{
    {"platform", true},
    {"platformpluginpath", true},
    {"platformtheme", true},
    {"plugin", true},
    {"qmljsdebugger", true},
    {"qwindowgeometry", true},
    {"qwindowicon", true},
    {"qwindowtitle", true},
    {"session", true},
    {"display", true},
    {"geometry", true},
    {"style", true},
    {"stylesheet", true},
    {"reverse", false},
    {"widgetcount", false},
    {"nograb", false},
    {"dograb", false},
}};

}  // namespace

TWindowCommandLine ReadWindowCommandLine(int argc, const char* const* argv) {
  TWindowCommandLine result;
  for (int i = 1; i < argc; ++i) {
    const std::string_view word = argv[i];
    if (word == "-h" || word == "--help") return {TWindowAction::Help, {}};
    if (word == "--version") return {TWindowAction::ShowVersion, {}};
    std::string_view name = word;
    // Two dashes are tested first: the one-dash branch would turn '--style' into '-style', which
    // matches no table entry.
    if (name.starts_with("--")) {
      name.remove_prefix(2);
    } else if (name.starts_with('-') && name.size() > 1) {
      name.remove_prefix(1);
    } else {
      // A lone '-' and an empty word land here too; only the first refusal sets the message.
      if (result.Action == TWindowAction::Run) {
        result = {TWindowAction::Refuse, "unexpected operand '" + EscapedArgument(argv[i]) + "'"};
      }
      continue;
    }
    // '-style=fusion' becomes 'style' and skips nothing; '-style fusion' has no '=', so the loop
    // below steps over 'fusion'.
    const std::size_t equals = name.find('=');
    const bool attached = equals != std::string_view::npos;
    if (attached) name = name.substr(0, equals);
    bool known = false;
    for (const TQtOption& o : QtOptions) {
      // Names must stay unique in the table: the loop has no break, so a second match would skip
      // another word.
      if (o.Name != name) continue;
      known = true;
      // A value not attached with '=' is the next word.
      if (o.TakesValue && !attached) ++i;
    }
    // A refusal does not end the reading: --help further on still wins.
    if (!known && result.Action == TWindowAction::Run) {
      result = {TWindowAction::Refuse,
                "unknown option '" + EscapedArgument(std::string(word)) + "'"};
    }
  }
  return result;
}

}  // namespace samplegen
