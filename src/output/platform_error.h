// An error raised by a platform operation (the clipboard, a control's
// property). The command that meets one ends there; the application's error
// box shows its message.
#pragma once

#include <stdexcept>
#include <string>

namespace samplegen {

class EPlatformError : public std::runtime_error {
 public:
  explicit EPlatformError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace samplegen
