// Standard output without stdio: every write is checked, so a full disk or a
// closed pipe is seen at the first write that fails.
#pragma once

#include <string>
#include <string_view>

namespace samplegen::batch {

class TFdWriter {
 public:
  explicit TFdWriter(int fd, std::size_t flushAt = 1u << 16) : Fd_(fd), FlushAt_(flushAt) {}

  // Appends to the buffer, writing it out once it holds FlushAt bytes.
  // False once a write has failed; nothing more is written then.
  bool Put(std::string_view text);
  // Writes out what the buffer holds; false when that or an earlier write failed.
  bool Flush();

  bool Failed() const { return Error_ != 0; }
  int Error() const { return Error_; }  // errno of the failed write

 private:
  int Fd_;
  std::size_t FlushAt_;
  std::string Buffer_;
  int Error_ = 0;
};

}  // namespace samplegen::batch
