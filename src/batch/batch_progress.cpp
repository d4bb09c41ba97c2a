#include "batch/batch_progress.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <utility>

namespace samplegen::batch {

namespace {

// Nothing is shown before this: a short run stays silent.
constexpr double QuietStartSeconds = 0.5;
// Nor when the whole run looks shorter than this.
constexpr double ShortRunSeconds = 1.0;
// The line is redrawn at most this often.
constexpr double RedrawSeconds = 0.25;

std::string Duration(double seconds) {
  const long s = std::lround(seconds);
  char buf[32];
  if (s >= 3600) {
    std::snprintf(buf, sizeof buf, "%ld h %02ld min", s / 3600, s / 60 % 60);
  } else if (s >= 60) {
    std::snprintf(buf, sizeof buf, "%ld min %02ld s", s / 60, s % 60);
  } else {
    std::snprintf(buf, sizeof buf, "%ld s", s);
  }
  return buf;
}

}  // namespace

std::string ProgressLine(const std::string& what, long done, long total, double seconds) {
  const double rate = seconds > 0 ? static_cast<double>(done) / seconds : 0.0;
  std::string line = what + " " + std::to_string(done) + " of " + std::to_string(total);
  if (rate > 0) {
    line += ", " + std::to_string(std::lround(rate)) + "/s, " +
            Duration(static_cast<double>(total - done) / rate) + " left";
  }
  return line;
}

TProgress::TProgress(int fd, long total, bool enabled, std::string what)
    : Fd_(fd),
      Total_(total),
      What_(std::move(what)),
      Enabled_(enabled),
      Start_(TClock::now()),
      Last_(Start_) {}

void TProgress::Restart() { Start_ = Last_ = TClock::now(); }

void TProgress::Update(long done) {
  if (!Enabled_ || done >= Total_) return;
  const auto now = TClock::now();
  const double elapsed = std::chrono::duration<double>(now - Start_).count();
  if (elapsed < QuietStartSeconds) return;
  if (Shown_ && std::chrono::duration<double>(now - Last_).count() < RedrawSeconds) return;
  if (!Shown_ && done > 0 &&
      elapsed * static_cast<double>(Total_) / static_cast<double>(done) < ShortRunSeconds) {
    return;
  }
  Last_ = now;
  Shown_ = true;
  // Back to the line's start, the text, and the rest of the line erased.
  Put("\r" + ProgressLine(What_, done, Total_, elapsed) + "\033[K");
}

void TProgress::Clear() {
  if (!Shown_) return;
  Put("\r\033[K");
  Shown_ = false;
}

void TProgress::Put(const std::string& text) {
  // The display is a courtesy: a failed write to the terminal changes nothing.
  [[maybe_unused]] const ssize_t n = ::write(Fd_, text.data(), text.size());
}

}  // namespace samplegen::batch
