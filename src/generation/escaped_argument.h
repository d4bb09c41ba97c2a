// Command-line words in messages.
#pragma once

#include <string>

namespace samplegen {

// A word as one printable line: control bytes and backslashes as C escapes,
// so that no argument can break a message over lines or move the cursor.
std::string EscapedArgument(const std::string& word);

}  // namespace samplegen
