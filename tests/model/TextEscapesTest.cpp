/*
 * Checks the conversions between real characters and the forms typed or shown for them: backslash
 * escapes in both directions, a typed list split into clusters, and visible substitutes for
 * control characters. Each test runs a table through free functions that keep no state between the
 * cases.
 */
#include "model/TextEscapes.h"

#include <gtest/gtest.h>

namespace quarlo {
namespace {

TEST(TextEscapes, SeparatorEscapesBothWays) {
  const struct {
    const char* real;
    const char* escaped;
  } roundTrips[] = {
      {"\r\n", "\\r\\n"},
      {"\t", "\\t"},
      {";", ";"},
      {"a\vb", "a\vb"},  // other controls have no escaped form
  };
  for (const auto& c : roundTrips) {
    EXPECT_EQ(replaceWithBackslashedCharacters(c.real), c.escaped);
    EXPECT_EQ(replaceBackslashedCharacters(c.escaped), c.real);
  }
  // These texts do not survive a round trip or have nothing to convert. A doubled backslash is not
  // an escape here, and an unknown or unfinished escape stays as typed.
  const struct {
    const char* typed;
    const char* read;
  } reads[] = {
      {"\\\\n", "\\\n"},  // backslash, backslash, n: a backslash then a line feed
      {"\\x", "\\x"},
      {"|", "|"},
      {"a\\", "a\\"},
      {"\\\\", "\\\\"},
  };
  for (const auto& c : reads) EXPECT_EQ(replaceBackslashedCharacters(c.typed), c.read) << c.typed;
}

// Stricter than the separator reader: a doubled backslash gives one, while an unknown escape or a
// backslash at the end gives no entry. Repeated characters are kept.
TEST(TextEscapes, CharacterListsYieldOneEntryPerCluster) {
  const struct {
    const char* text;
    std::vector<std::string> expected;
  } cases[] = {
      {"ab\\tc", {"a", "b", "\t", "c"}},
      {"\\\\", {"\\"}},
      {"\\q", {}},
      {"a\\", {"a"}},
      {"e\u0301x", {"e\u0301", "x"}},  // a base with its combining accent is one item
      {"\\a\\b\\f\\n\\r\\v", {"\a", "\b", "\f", "\n", "\r", "\v"}},
      {"aa", {"a", "a"}},
      {"\r\n", {"\r\n"}},
      {"\U0001F1E9\U0001F1EA\U0001F1EB", {"\U0001F1E9\U0001F1EA", "\U0001F1EB"}},
  };
  for (const auto& c : cases) EXPECT_EQ(decodeCharacterList(c.text), c.expected) << c.text;
}

TEST(TextEscapes, ControlPictures) {
  const struct {
    std::string text;
    // Each occurrence becomes a line feed. With none given, the CR of CR LF is shown as U+240D and
    // the line feed stays.
    const char* separator;
    const char* shown;
  } cases[] = {
      {"a\tb\r\nc", "", "a\u30FBb\u240D\nc"},
      {"a\tb\r\nc", "\r\n", "a\u30FBb\nc"},
      {std::string("\0\x1B\v\x7F", 4), "", "\u2400\u241B\u240B\u2421"},
      {"plain \u00E9 text\n", "", "plain \u00E9 text\n"},
      {"x;y;", ";", "x\ny\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(stringByReplacingControlCharactersFromString(c.text, c.separator), c.shown) << c.text;
  }
}

}  // namespace
}  // namespace quarlo
