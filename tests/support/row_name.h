// Names parameterised test rows after their Name field.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace samplegen::testing_support {

struct RowName {
  template <typename P>
  std::string operator()(const ::testing::TestParamInfo<P>& row) const {
    return row.param.Name;
  }
};

}  // namespace samplegen::testing_support
