// libFuzzer target for the radius list reader: any bytes give either a list
// within the ranges or one message line naming a line; nothing else.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "generation/sample_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const auto radii = samplegen::ParseRadii(text);
    if (radii.empty() || radii.size() > static_cast<std::size_t>(samplegen::SizeRange.Hi)) {
      std::abort();
    }
    for (const double r : radii) {
      if (!samplegen::RadiusRange.Holds(r)) std::abort();
    }
  } catch (const samplegen::EBadRadii& e) {
    if (!e.Message.starts_with("line ")) std::abort();
    for (const char c : e.Message) {
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) std::abort();
    }
  }
  return 0;
}
