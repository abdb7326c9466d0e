#include "model/ByteClassPattern.h"

#include <cstdint>

#include <unicode/uniset.h>
#include <unicode/utf8.h>

namespace quarlo {
namespace {

bool isAsciiAlphanumeric(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// A count of 1 to 9999 read from the start of `text`, which it then leaves.
std::optional<std::size_t> countFrom(std::string_view& text) {
  std::size_t value = 0;
  std::size_t digits = 0;
  while (digits < text.size() && digits < 4 && text[digits] >= '0' && text[digits] <= '9') {
    value = value * 10 + static_cast<std::size_t>(text[digits] - '0');
    ++digits;
  }
  if (digits == 0 || value == 0 || (digits < text.size() && text[digits] >= '0' && text[digits] <= '9')) {
    return std::nullopt;
  }
  text.remove_prefix(digits);
  return value;
}

}  // namespace

std::optional<ByteClassPattern> ByteClassPattern::of(std::string_view pattern, bool caseSensitive) {
  const std::size_t close = pattern.find(']');
  if (pattern.size() < 3 || pattern.front() != '[' || close == std::string_view::npos) return std::nullopt;
  std::string_view items = pattern.substr(1, close - 1);
  std::string_view count = pattern.substr(close + 1);
  const bool negated = !items.empty() && items.front() == '^';
  if (negated) items.remove_prefix(1);
  if (items.empty()) return std::nullopt;

  ByteClassPattern form;
  if (count == "+") {
    form.most_ = 0;
  } else if (!count.empty()) {
    // {n}, {n,} or {n,m}
    if (count.front() != '{' || count.back() != '}') return std::nullopt;
    count = count.substr(1, count.size() - 2);
    const auto least = countFrom(count);
    if (!least) return std::nullopt;
    form.least_ = form.most_ = *least;
    if (!count.empty()) {
      if (count.front() != ',') return std::nullopt;
      count.remove_prefix(1);
      form.most_ = 0;
      if (!count.empty()) {
        const auto most = countFrom(count);
        if (!most || *most < *least || !count.empty()) return std::nullopt;
        form.most_ = *most;
      }
    }
  }

  icu::UnicodeSet set;
  for (std::size_t i = 0; i < items.size();) {
    const char low = items[i];
    char high = low;
    if (!isAsciiAlphanumeric(low)) return std::nullopt;
    if (i + 2 < items.size() && items[i + 1] == '-') {
      high = items[i + 2];
      if (!isAsciiAlphanumeric(high) || high < low) return std::nullopt;
      i += 3;
    } else {
      i += 1;
    }
    set.add(low, high);
  }
  if (!caseSensitive) set.closeOver(USET_CASE_INSENSITIVE);
  for (int32_t range = 0; range < set.getRangeCount(); ++range) {
    for (UChar32 c = set.getRangeStart(range); c <= set.getRangeEnd(range); ++c) {
      if (c < 0x80) {
        form.members_[static_cast<std::size_t>(c)] = true;
      } else {
        form.twins_.add(c);  // in the class when case is ignored, outside ASCII
      }
    }
  }
  if (negated) {
    for (std::size_t byte = 0; byte < form.members_.size(); ++byte) {
      form.members_[byte] = byte >= 0x80 || !form.members_[byte];
    }
  }
  return form;
}

std::optional<std::pair<std::size_t, std::size_t>> ByteClassPattern::find(std::string_view text,
                                                                          std::size_t from) const {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  const std::size_t length = text.size();
  for (std::size_t at = from; at < length;) {
    if (!members_[bytes[at]]) {
      ++at;
      continue;
    }
    // A run of class characters: the match is its start, up to the most characters allowed,
    // when it has the least; a shorter run holds no match at all.
    // Characters outside ASCII are stepped over as ICU reads UTF-8, a bad sequence (a stray
    // continuation byte, a cut character) being one character, U+FFFD.
    std::size_t characters = 0;
    std::size_t end = at;
    while (end < length && members_[bytes[end]] && (most_ == 0 || characters < most_)) {
      ++characters;
      if (bytes[end] < 0x80) {
        ++end;
      } else {
        auto next = static_cast<int32_t>(end);
        UChar32 c;
        U8_NEXT(bytes, next, static_cast<int32_t>(length), c);
        end = static_cast<std::size_t>(next);
      }
    }
    if (characters >= least_) return std::pair{at, end};
    at = end;
  }
  return std::nullopt;
}

}  // namespace quarlo
