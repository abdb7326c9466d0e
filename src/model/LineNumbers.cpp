// Line-number lists: "1, 2, 5 - 8" <-> index set. Both directions work on runs, never on
// single indexes, so a list such as "2 - 999999999" is read and written in a few steps and a
// few bytes.
//
// Numbers too large for the set: the integer value of a part saturates at INT64_MAX, and the
// set holds indexes up to IndexSet::kMaxIndex. The reader adds exactly those named indexes the
// set can hold: a single number beyond kMaxIndex is ignored, and a range that runs past it is
// cut at kMaxIndex. The skip-beyond number is a plain int64 and takes the start of an
// open-ended item as read (saturated when it was huge).
#include "model/LineNumbers.h"

#include <unicode/uchar.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "model/TextSplit.h"
#include "model/Utf8.h"

namespace quarlo {
namespace {

// White space and line breaks as the trim of an item sees them: the space separators and the
// tab, plus the line breaks LF, VT, FF, CR, NEL, U+2028 and U+2029.
bool isBlankOrLineBreak(char32_t cp) {
  if (cp == U'\t' || (cp >= 0x0A && cp <= 0x0D) || cp == 0x85 || cp == 0x2028 || cp == 0x2029) return true;
  if (cp < 0x80) return cp == U' ';
  return u_charType(static_cast<UChar32>(cp)) == U_SPACE_SEPARATOR;
}

std::string_view trimmed(std::string_view text) {
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t next = begin;
    if (!isBlankOrLineBreak(utf8::decode(text, next))) break;
    begin = next;
  }
  std::size_t end = text.size();
  while (end > begin) {
    std::size_t start = end - 1;
    while (start > begin && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
    std::size_t probe = start;
    if (!isBlankOrLineBreak(utf8::decode(text, probe))) break;
    end = start;
  }
  return text.substr(begin, end - begin);
}

// Leading blanks skipped, an optional "+", then decimal digits up to the first other
// character; no digits reads as 0; saturates at INT64_MAX. (Parts are split at every "-"
// before they are read, so a minus sign never reaches here and values are never negative.)
std::int64_t integerValue(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t next = i;
    if (!isBlankOrLineBreak(utf8::decode(text, next))) break;
    i = next;
  }
  if (i < text.size() && text[i] == '+') ++i;
  constexpr std::int64_t kLimit = std::numeric_limits<std::int64_t>::max();
  std::int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    const int digit = text[i] - '0';
    if (value > (kLimit - digit) / 10) return kLimit;
    value = value * 10 + digit;
  }
  return value;
}

std::int64_t lowered(std::int64_t n, bool subtract1) { return subtract1 && n >= 1 ? n - 1 : n; }

void addIndexes(IndexSet& into, std::int64_t first, std::int64_t last) {
  into.addRange(static_cast<std::uint64_t>(first), static_cast<std::uint64_t>(last));
}

}  // namespace

std::string stringPlus1FromIndexSet(const IndexSet& set) {
  std::string text;
  for (const IndexSet::Range& run : set.ranges()) {
    if (!text.empty()) text += ", ";
    text += std::to_string(run.first + 1);
    if (run.last != run.first) {
      text += " - ";
      text += std::to_string(run.last + 1);
    }
  }
  return text;
}

void parseLineNumbersString(std::string_view text, IndexSet& into, std::int64_t* skipBeyondNumber,
                            bool subtract1) {
  if (text.empty()) return;
  for (std::string_view rawPiece : splitAt(text, ",")) {
    const std::string_view piece = trimmed(rawPiece);
    if (piece.empty()) continue;
    const std::vector<std::string_view> parts = splitAt(piece, "-");
    if (parts.size() == 1) {
      const std::int64_t n = lowered(integerValue(parts[0]), subtract1);
      addIndexes(into, n, n);
    } else if (parts.size() == 2) {
      const std::int64_t a = lowered(integerValue(parts[0]), subtract1);
      const std::int64_t b = lowered(integerValue(parts[1]), subtract1);
      if (a > 0 && b == 0) {
        if (skipBeyondNumber != nullptr) *skipBeyondNumber = a;
      } else if (b > a) {
        addIndexes(into, a, b);
      }
    }
    // Three or more parts ("1-2-3") name nothing.
  }
}

}  // namespace quarlo
