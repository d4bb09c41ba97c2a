// What the shared library exports: the public API, and nothing of the
// engine behind it.
#pragma once

#if defined(SAMPLEGEN_BUILDING_LIBRARY)
#define SAMPLEGEN_EXPORT __attribute__((visibility("default")))
#else
#define SAMPLEGEN_EXPORT
#endif
