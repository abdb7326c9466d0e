#include "engine/PatternLiterals.h"

#include <vector>

#include <unicode/uchar.h>

namespace quarlo {
namespace {

bool isPatternLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

// The ASCII white space of both properties below: tab, line feed to carriage return, blank.
// Patterns and texts are mostly ASCII, and a property look-up costs more than the test.
bool isAsciiSpace(UChar32 c) { return c == u' ' || (c >= 0x09 && c <= 0x0D); }

bool isPatternSpace(UChar32 c) {
  return c < 0x80 ? isAsciiSpace(c) : u_hasBinaryProperty(c, UCHAR_PATTERN_WHITE_SPACE);
}

// White space as the parse accepts it in the text for a run of it in the pattern.
bool isTextSpace(UChar32 c) { return c < 0x80 ? isAsciiSpace(c) : u_isUWhiteSpace(c) || isPatternSpace(c); }

bool hasTextSpace(const icu::UnicodeString& text) {
  for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1)) {
    if (isTextSpace(text.char32At(i))) return true;
  }
  return false;
}

}  // namespace

bool patternMayRead(const icu::UnicodeString& pattern, const icu::UnicodeString& text) {
  // Literal text after the last field is not required: the parse accepts a text that ends
  // inside it ("2016年4月15" for "y年M月d日"). Literal text before a field is, because a field
  // never matches nothing. So the literals seen are held until a field follows them.
  std::vector<char16_t> pending;
  bool pendingSpace = false;
  bool quoted = false;
  const auto fieldFollows = [&] {
    for (const char16_t c : pending) {
      if (text.indexOf(c) < 0) return false;
    }
    if (pendingSpace && !hasTextSpace(text)) return false;
    pending.clear();
    pendingSpace = false;
    return true;
  };
  for (int32_t i = 0; i < pattern.length(); ++i) {
    const char16_t c = pattern.charAt(i);
    if (c == u'\'') {
      // A doubled quote is a literal quote, inside quoted text or out of it.
      if (i + 1 < pattern.length() && pattern.charAt(i + 1) == u'\'') {
        pending.push_back(u'\'');
        ++i;
      } else {
        quoted = !quoted;
      }
    } else if (!quoted && isPatternLetter(c)) {
      if (!fieldFollows()) return false;
    } else if (isPatternSpace(c)) {
      pendingSpace = true;
    } else {
      pending.push_back(c);
    }
  }
  return true;
}

}  // namespace quarlo
