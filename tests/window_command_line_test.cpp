// samplegen's command line at its process boundary: the texts it prints
// without a display, the arguments it refuses, and the one line it gives
// when no window can be opened.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "support/command_run.h"
#include "support/row_name.h"
#include "window/version.h"

namespace {

using samplegen::testing_support::TResult;

// Runs samplegen with no display in reach, unless `env` names one.
TResult RunWindow(const std::string& env, const std::string& args) {
  return samplegen::testing_support::RunCommand(
      "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " + env + " " + SAMPLEGEN_WINDOW + " " +
      args);
}

struct TCase {
  const char* Name;
  const char* Env;
  const char* Args;
  int Status;
  const char* Out;  // what standard output begins with
  const char* Err;  // what the one line on standard error holds; "" for none
  friend void PrintTo(const TCase& c, std::ostream* os) { *os << c.Name; }
};

class WindowCommandLine : public testing::TestWithParam<TCase> {};

TEST_P(WindowCommandLine, AnswersWithoutADisplay) {
  const TCase& c = GetParam();
  const TResult r = RunWindow(c.Env, c.Args);
  EXPECT_EQ(r.Status, c.Status) << r.Err;
  EXPECT_TRUE(r.Out.starts_with(c.Out)) << r.Out;
  if (*c.Err == '\0') {
    EXPECT_EQ(r.Err, "");
  } else {
    EXPECT_TRUE(r.Err.starts_with("samplegen: ")) << r.Err;
    EXPECT_NE(r.Err.find(c.Err), std::string::npos) << r.Err;
    EXPECT_EQ(r.Err.find('\n'), r.Err.size() - 1) << "one line: " << r.Err;
  }
}

const std::string VersionLine = std::string("samplegen ") + samplegen::Version + "\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowCommandLine,
    testing::Values(
        TCase{"Help", "", "--help", 0, "Usage: samplegen", ""},
        TCase{"ShortHelp", "", "-h", 0, "Usage: samplegen", ""},
        TCase{"Version", "", "--version", 0, VersionLine.c_str(), ""},
        TCase{"HelpAfterAQtOption", "", "-platform xcb --help", 0, "Usage: samplegen", ""},
        TCase{"HelpAfterAnUnknownOption", "", "--bogus --help", 0, "Usage: samplegen", ""},
        TCase{"UnknownOption", "", "--bogus", 2, "", "unknown option '--bogus'"},
        TCase{"UnknownOptionAfterAQtOption", "", "-style fusion -x", 2, "", "'-x'"},
        TCase{"Operand", "", "data.txt", 2, "", "operand 'data.txt'"},
        TCase{"NewlineInAnOption", "", "'--a\nb'", 2, "", "'--a\\nb'"},
        TCase{"NoDisplay", "", "", 1, "", "no display"},
        TCase{"UnreachableDisplay", "DISPLAY=:4242 QT_QPA_PLATFORM=xcb", "", 1, "", "no display"},
        TCase{"UnreachableDisplayNamedAsAnOption", "", "-platform xcb -display :4242", 1, "",
              "no display"}),
    samplegen::testing_support::RowName());

}  // namespace
