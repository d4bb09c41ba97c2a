// The circles of a list in placement order, for tests that look at them.
#pragma once

#include <vector>

#include "generation/circle_list.h"

namespace samplegen::testing_support {

inline std::vector<const TCircle*> CirclesOf(const TCircleList& list) {
  std::vector<const TCircle*> out;
  for (const TCircle* c = list.Head(); c != nullptr; c = c->Next) out.push_back(c);
  return out;
}

}  // namespace samplegen::testing_support
