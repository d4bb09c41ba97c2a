/*
 * Escapes a word byte by byte, by short names or else in hex.
 */
#include "generation/escaped_argument.h"

#include <cstdio>

namespace samplegen {

std::string EscapedArgument(const std::string& word) {
  std::string out;
  for (const char ch : word) {
    // Where char is signed, bytes from 0x80 up would be negative and pass the test below 0x20.
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      case '\\': out += "\\\\"; break;
      default:
        // Byte 0x1b becomes \x1b; UTF-8 bytes, all above 0x7f, stay as they are.
        if (c < 0x20 || c == 0x7f) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\x%02x", c);
          out += buf;
        } else {
          out += ch;
        }
    }
  }
  return out;
}

}  // namespace samplegen
