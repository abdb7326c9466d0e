// Copies and loads of short texts (fields, dates) without a library call: for a few bytes the
// call and its length dispatch cost more than the copy, and a compiler may expand a copy of
// unknown length into a string instruction that is slow to start.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace quarlo {

/// The `sizeof(Word)` bytes at `at` as one word.
template <typename Word>
Word loadWord(const char* at) {
  Word word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

/// Copies `text` to `out` and returns the end: up to sixteen bytes go as two words that may
/// overlap, read and written within the text.
inline char* copyShort(char* out, std::string_view text) {
  const char* in = text.data();
  const std::size_t n = text.size();
  if (n > 16) return std::copy(in, in + n, out);
  if (n >= 8) {
    const auto head = loadWord<std::uint64_t>(in), last = loadWord<std::uint64_t>(in + n - 8);
    std::memcpy(out, &head, 8);
    std::memcpy(out + n - 8, &last, 8);
  } else if (n >= 4) {
    const auto head = loadWord<std::uint32_t>(in), last = loadWord<std::uint32_t>(in + n - 4);
    std::memcpy(out, &head, 4);
    std::memcpy(out + n - 4, &last, 4);
  } else {
    for (std::size_t i = 0; i < n; ++i) out[i] = in[i];
  }
  return out + n;
}

/// `into` becomes `text`, copied as copyShort copies.
inline void assignShort(std::string& into, std::string_view text) {
  into.resize(text.size());
  copyShort(into.data(), text);
}

}  // namespace quarlo
