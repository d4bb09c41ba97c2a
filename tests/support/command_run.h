// Programs run at their process boundary: a command line through the shell,
// its status and what it wrote.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace samplegen::testing_support {

struct TResult {
  int Status;  // the exit status, or -1 when a signal ended the shell
  std::string Out;
  std::string Err;
};

inline std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A path of this process's own in the test folder, new at every call.
inline std::string TempBase() {
  static int counter = 0;
  return ::testing::TempDir() + "run" + std::to_string(getpid()) + "_" + std::to_string(counter++);
}

// Runs the command line through the shell with nothing on standard input;
// `out` is where standard output goes (a file that is read back when it is
// empty).
inline TResult RunCommand(const std::string& command, const std::string& out = "") {
  const std::string base = TempBase();
  const std::string cmd =
      command + " >" + (out.empty() ? base + ".out" : out) + " 2>" + base + ".err </dev/null";
  const int raw = std::system(cmd.c_str());
  TResult r{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(base + ".out"), Slurp(base + ".err")};
  std::remove((base + ".out").c_str());
  std::remove((base + ".err").c_str());
  return r;
}

}  // namespace samplegen::testing_support
