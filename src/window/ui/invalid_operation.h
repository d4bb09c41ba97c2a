// The error a control raises when it is given a property value it refuses.
#pragma once

#include "output/platform_error.h"

namespace samplegen {

class EInvalidOperation : public EPlatformError {
 public:
  using EPlatformError::EPlatformError;
};

}  // namespace samplegen
