#include "engine/PatternLiterals.h"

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

// White space is all in the Basic Multilingual Plane, so the text is looked at unit by unit:
// a surrogate is never taken for it.
bool hasTextSpace(const icu::UnicodeString& text) {
  const char16_t* units = text.getBuffer();
  for (int32_t i = 0; i < text.length(); ++i) {
    if (isTextSpace(units[i])) return true;
  }
  return false;
}

// text.indexOf(c) >= 0 without a library call: date texts are a few characters long.
bool contains(const icu::UnicodeString& text, char16_t c) {
  const char16_t* units = text.getBuffer();
  for (int32_t i = 0; i < text.length(); ++i) {
    if (units[i] == c) return true;
  }
  return false;
}

}  // namespace

bool patternMayRead(const icu::UnicodeString& pattern, const icu::UnicodeString& text) {
  // Literal text after the last field is not required: the parse accepts a text that ends
  // inside it ("2016年4月15" for "y年M月d日"). Literal text before a field is, because a field
  // never matches nothing. So what the literals seen lack is held until a field follows them.
  bool pendingMissing = false;  // a literal character since the last field is not in the text
  bool pendingSpace = false;    // white space since the last field
  bool quoted = false;
  int textHasSpace = -1;        // found out at the first need
  const auto literal = [&](char16_t c) {
    if (!pendingMissing && !contains(text, c)) pendingMissing = true;
  };
  const auto fieldFollows = [&] {
    if (pendingMissing) return false;
    if (pendingSpace) {
      if (textHasSpace < 0) textHasSpace = hasTextSpace(text) ? 1 : 0;
      if (textHasSpace == 0) return false;
    }
    pendingSpace = false;
    return true;
  };
  for (int32_t i = 0; i < pattern.length(); ++i) {
    const char16_t c = pattern.charAt(i);
    if (c == u'\'') {
      // A doubled quote is a literal quote, inside quoted text or out of it.
      if (i + 1 < pattern.length() && pattern.charAt(i + 1) == u'\'') {
        literal(u'\'');
        ++i;
      } else {
        quoted = !quoted;
      }
    } else if (!quoted && isPatternLetter(c)) {
      if (!fieldFollows()) return false;
    } else if (isPatternSpace(c)) {
      pendingSpace = true;
    } else {
      literal(c);
    }
  }
  return true;
}

}  // namespace quarlo
