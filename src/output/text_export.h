// The text command's clipboard export.
#pragma once

#include <string>

#include "output/clip.h"

namespace samplegen {

// The text command after its check: commas into CoordText, then the text and
// its zero onto the clipboard as CF_TEXT. Ends where an error is raised.
void CopyCoordText(std::string& coordText, TClip& clip);

}  // namespace samplegen
