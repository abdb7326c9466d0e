/*
 * Runs byte strings through utf8::validated and compares the whole result, so both the number and
 * the place of the replacement marks are checked.
 */
#include "model/Utf8.h"

#include <gtest/gtest.h>

namespace quarlo {
namespace {

// Text from outside is made well-formed with one U+FFFD per maximal ill-formed part.
TEST(Utf8, ValidatedReplacesEachIllFormedPart) {
  const std::string r = "\xEF\xBF\xBD";
  struct Case {
    const char* name;
    std::string bytes;
    std::string expected;
  };
  // E2 82 is a valid start cut short, so it gives one mark. ED cannot be followed by A0, so ED A0
  // 80 breaks into three parts with a mark each.
  const Case cases[] = {
      {"well-formed passes", "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
      {"Latin-1 byte", "caf\xE9!", "caf" + r + "!"},
      {"lone continuation", "\x80x", r + "x"},
      {"encoded surrogate", "\xED\xA0\x80", r + r + r},
      {"truncated at the end", "ab\xE2\x82", "ab" + r},
      {"truncated before ASCII", "\xF0\x9F\x98z", r + "z"},
      {"overlong", "\xC0\xAF", r + r},
      {"above U+10FFFF", "\xF4\x90\x80\x80", r + r + r + r},
      {"NUL kept", std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  for (const Case& c : cases) EXPECT_EQ(utf8::validated(c.bytes), c.expected) << c.name;
}

}  // namespace
}  // namespace quarlo
