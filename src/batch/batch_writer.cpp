#include "batch/batch_writer.h"

#include <unistd.h>

#include <cerrno>

namespace samplegen::batch {

bool TFdWriter::Put(std::string_view text) {
  if (Failed()) return false;
  Buffer_.append(text);
  return Buffer_.size() < FlushAt_ || Flush();
}

bool TFdWriter::Flush() {
  if (Failed()) return false;
  std::size_t done = 0;
  while (done < Buffer_.size()) {
    const ssize_t n = ::write(Fd_, Buffer_.data() + done, Buffer_.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write that takes nothing would loop for ever: call it an I/O error.
      Error_ = n < 0 ? errno : EIO;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  Buffer_.clear();
  return !Failed();
}

}  // namespace samplegen::batch
