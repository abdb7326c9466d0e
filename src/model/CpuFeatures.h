// What the processor offers beyond the SSE2 that every x86-64 build may assume. A loop that
// uses more is compiled for it with a target attribute and chosen at run time, so one build
// runs on every x86-64 machine and uses the widest vectors of the one it runs on. The tests
// run both forms through tests/support/BothWidths.h.
#pragma once

#include <atomic>

namespace quarlo::cpu {

/// Whether the loops written for hasWideBytes() may be chosen. Tests turn them off to check
/// the narrower loops on a machine that has the wider ones.
inline std::atomic<bool> wideBytesAllowed{true};

/// The population count instruction, which counts the bits of a word.
inline bool hasPopcount() {
#if defined(__x86_64__) || defined(__i386__)
  static const bool supported = __builtin_cpu_supports("popcnt");
  return supported;
#else
  return true;
#endif
}

/// SSSE3, whose byte shuffle looks sixteen bytes up in a table at once.
inline bool hasSsse3() {
#if defined(__x86_64__) || defined(__i386__)
  static const bool supported = __builtin_cpu_supports("ssse3");
  return supported;
#else
  return false;
#endif
}

/// AVX-512 on bytes, in vectors of 64 and (VL) of 16 bytes, with BMI2 for the masks: 64 bytes
/// per instruction, and loads of fewer bytes by mask, which never read the bytes left out, so
/// a text's last bytes need no copy.
inline bool hasWideBytes() {
#if defined(__x86_64__)
  static const bool supported = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                                __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("bmi2") &&
                                __builtin_cpu_supports("popcnt");
  return supported && wideBytesAllowed.load(std::memory_order_relaxed);
#else
  return false;
#endif
}

}  // namespace quarlo::cpu

// The target of a function written for hasWideBytes().
#define QUARLO_WIDE_BYTES gnu::target("avx512f,avx512bw,avx512vl,bmi,bmi2,popcnt")
