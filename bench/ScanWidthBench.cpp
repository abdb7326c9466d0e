// The scan width switch of the micro benchmarks: QUARLO_SCAN_WIDTH=16 or 32 caps the width the
// scans choose (model/CpuFeatures.h), so the narrower forms can be timed against each other on
// a machine that has the wider ones, e.g.
//   QUARLO_SCAN_WIDTH=16 scripts/bench --micro --benchmark_filter=Split
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "model/CpuFeatures.h"

namespace {

const bool kWidthCapped = [] {
  const char* const value = std::getenv("QUARLO_SCAN_WIDTH");
  if (value == nullptr) return false;
  const std::string_view text(value);
  const int width = text == "16" ? 16 : text == "32" ? 32 : text == "64" ? 64 : 0;
  if (width == 0) {
    std::fprintf(stderr, "QUARLO_SCAN_WIDTH must be 16, 32 or 64, not \"%s\"\n", value);
    std::exit(2);
  }
  quarlo::cpu::scanWidthCap = width;
  std::fprintf(stderr, "scan width: %d bytes\n", quarlo::cpu::scanWidth());
  return true;
}();

}  // namespace
