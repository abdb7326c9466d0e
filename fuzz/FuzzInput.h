// The fuzz targets' view of libFuzzer's bytes: a few leading bytes choose settings, the rest
// is the text. Choices come from short lists of the values that matter (every encoding, the
// separators and quotes that take different paths), so the fuzzer spends its time on texts
// rather than on settings no user can make.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <string_view>

namespace quarlo::fuzz {

class FuzzInput {
 public:
  FuzzInput(const std::uint8_t* data, std::size_t size) : rest_(reinterpret_cast<const char*>(data), size) {}

  /// The next byte, 0 once the bytes are used up.
  std::uint8_t byte() {
    if (rest_.empty()) return 0;
    const auto value = static_cast<std::uint8_t>(rest_.front());
    rest_.remove_prefix(1);
    return value;
  }
  /// One of `choices`, by the next byte.
  template <typename T, std::size_t N>
  const T& pick(const T (&choices)[N]) {
    return choices[byte() % N];
  }
  /// The next `size` bytes at most.
  std::string_view take(std::size_t size) {
    const std::string_view part = rest_.substr(0, size);
    rest_.remove_prefix(part.size());
    return part;
  }
  /// The bytes up to the next NUL (dropped) or to the end.
  std::string_view untilNul() {
    const std::size_t end = rest_.find('\0');
    const std::string_view part = rest_.substr(0, end);
    rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end + 1);
    return part;
  }
  /// Every byte not taken yet.
  std::string_view rest() const { return rest_; }

 private:
  std::string_view rest_;
};

/// Ends the run with a finding: libFuzzer keeps the input that led here.
[[noreturn]] inline void finding(const char* what, std::string_view detail = {}) {
  std::fprintf(stderr, "finding: %s\n%.*s\n", what, static_cast<int>(detail.size()), detail.data());
  std::abort();
}

/// A finding unless `holds`.
inline void require(bool holds, const char* what, std::string_view detail = {}) {
  if (!holds) finding(what, detail);
}

}  // namespace quarlo::fuzz
