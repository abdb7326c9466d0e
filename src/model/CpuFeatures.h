// What the processor offers beyond the SSE2 that every x86-64 build may assume. A loop that
// uses more is compiled for it with a target attribute and chosen at run time, so one build
// runs on every x86-64 machine and uses the widest vectors of the one it runs on. The tests
// run every width the machine has through tests/support/EveryWidth.h.
#pragma once

#include <atomic>

namespace quarlo::cpu {

/// The widest scan, in bytes, that may be chosen (16, 32 or 64). Tests and benchmarks lower it
/// to run the narrower loops on a machine that has the wider ones.
inline std::atomic<int> scanWidthCap{64};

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

/// The widest scan the processor runs, in bytes: 64 with AVX-512 on bytes, in vectors of 64
/// and (VL) of 16 bytes, with BMI2 for the masks (loads of fewer bytes by mask never read the
/// bytes left out, so a text's last bytes need no copy); 32 with AVX2; 16 (SSE2, or the
/// portable loops off x86-64) elsewhere. No scan has a 32-byte form yet: written for the
/// reader's run and block scans and the field splitter, each was no faster than its 16-byte
/// form, so at 32 the scans run their 16-byte forms.
inline int machineScanWidth() {
#if defined(__x86_64__)
  static const int width = [] {
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
        __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("popcnt")) {
      return 64;
    }
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") && __builtin_cpu_supports("popcnt")) return 32;
    return 16;
  }();
  return width;
#else
  return 16;
#endif
}

/// The width the scans use: the machine's, lowered to scanWidthCap.
inline int scanWidth() {
  const int cap = scanWidthCap.load(std::memory_order_relaxed);
  const int machine = machineScanWidth();
  return cap < machine ? cap : machine;
}

/// Whether the 64-byte forms (QUARLO_WIDE_BYTES) are chosen.
inline bool hasWideBytes() { return scanWidth() >= 64; }

/// Whether the 64-byte forms that move bytes across the whole register (AVX-512 VBMI: byte
/// permutes from 128-byte tables; VBMI2: compressing the bytes a mask keeps) are chosen.
inline bool hasWideByteMoves() {
#if defined(__x86_64__)
  static const bool supported = __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("avx512vbmi2");
  return supported && hasWideBytes();
#else
  return false;
#endif
}

}  // namespace quarlo::cpu

// The target of a function written for hasWideBytes().
#define QUARLO_WIDE_BYTES gnu::target("avx512f,avx512bw,avx512vl,bmi,bmi2,popcnt")
// The target of a function written for hasWideByteMoves().
#define QUARLO_WIDE_BYTE_MOVES gnu::target("avx512f,avx512bw,avx512vl,avx512vbmi,avx512vbmi2,bmi,bmi2,popcnt")
