// The one-line progress display of a long batch run, for a terminal only.
#pragma once

#include <chrono>
#include <string>

namespace samplegen::batch {

// Text of the progress line: what is counted, how many are done of all, the
// rate and the time left.
std::string ProgressLine(const std::string& what, long done, long total, double seconds);

class TProgress {
 public:
  using TClock = std::chrono::steady_clock;

  // Shows nothing unless `enabled` (standard error is a terminal and the
  // user did not ask for quiet). `what` names the things counted.
  TProgress(int fd, long total, bool enabled, std::string what);

  // Redraws the line, at most a few times a second, once the run has gone
  // on for a moment and looks like lasting longer than about a second.
  void Update(long done);
  // Clears the line, if one was shown.
  void Clear();
  // Counts the time from now: for a count that starts after other work.
  void Restart();

 private:
  void Put(const std::string& text);

  int Fd_;
  long Total_;
  std::string What_;
  bool Enabled_;
  bool Shown_ = false;
  TClock::time_point Start_;
  TClock::time_point Last_;
};

}  // namespace samplegen::batch
