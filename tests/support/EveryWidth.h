// The text scans run 64 bytes at a time where the processor has AVX-512, 32 where it has AVX2
// and 16 elsewhere, as model/CpuFeatures.h chooses. A test of them derives from EveryWidth and
// is instantiated with everyWidth(), so that the narrower loops are checked on a machine that
// has the wider too.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/CpuFeatures.h"

namespace quarlo::testing {

template <typename Base = ::testing::Test>
class EveryWidth : public Base, public ::testing::WithParamInterface<int> {
 protected:
  EveryWidth() { cpu::scanWidthCap = GetParam(); }
  ~EveryWidth() override { cpu::scanWidthCap = 64; }
};

/// The widths this machine runs, narrowest first.
inline std::vector<int> machineWidths() {
  std::vector<int> widths;
  for (const int width : {16, 32, 64}) {
    if (width <= cpu::machineScanWidth()) widths.push_back(width);
  }
  return widths;
}

inline ::testing::internal::ParamGenerator<int> everyWidth() { return ::testing::ValuesIn(machineWidths()); }

inline std::string widthName(const ::testing::TestParamInfo<int>& info) { return "bytes" + std::to_string(info.param); }

}  // namespace quarlo::testing
