// What assistive technology is told of the window's own control kinds,
// where Qt's defaults mislead: the main window is a frame (not a filler),
// its panels are panels (not frames, the role of top-level windows), and
// the picture is an image (not a filler, which screen readers pass over).
#pragma once

namespace samplegen {

// Installs the interfaces for the window's kinds; once is enough, more is
// harmless.
void InstallAccessibility();

}  // namespace samplegen
