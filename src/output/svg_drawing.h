// A sample as an SVG document: the picture's drawing as vectors, with every
// coordinate written exactly. Standard library only, so the batch command
// writes it without Qt.
#pragma once

#include <string>

#include "generation/circle_list.h"

namespace samplegen {

// The shortest text that reads back as the same double ("0.1", "-0",
// "1e+300"), with a point whatever the C library's locale.
std::string ShortestDouble(double value);

// One self-contained SVG document: the view box in model units around every
// circle, y growing upwards as on the picture (a flip of the whole drawing,
// so the centres are written as they are), one <circle> per circle in
// placement order, red outline, white inside, each drawn over the earlier
// ones, and a black square mark on each centre, the first at the origin.
// A negative radius is drawn with its magnitude, as the picture draws it.
std::string SampleSvg(const TCircleList& circles);

}  // namespace samplegen
