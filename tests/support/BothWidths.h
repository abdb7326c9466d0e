// The text scans run 64 bytes at a time where the processor has AVX-512 and 16 at a time
// elsewhere, as model/CpuFeatures.h chooses. A test of them derives from BothWidths and is
// instantiated with both, so that the narrower loops are checked on a machine that has the
// wider too.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "model/CpuFeatures.h"

namespace quarlo::testing {

template <typename Base = ::testing::Test>
class BothWidths : public Base, public ::testing::WithParamInterface<bool> {
 protected:
  BothWidths() { cpu::wideBytesAllowed = GetParam(); }
  ~BothWidths() override { cpu::wideBytesAllowed = true; }
};

inline std::string widthName(const ::testing::TestParamInfo<bool>& info) { return info.param ? "widest" : "narrow"; }

}  // namespace quarlo::testing
