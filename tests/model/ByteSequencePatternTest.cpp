// Which expressions are matched in the bytes, and on which lines: a form read wrongly, or a
// line taken that holds a character the walk cannot judge, would give other results than
// ICU's. (That the matches are ICU's is checked against ICU in the job run's differential
// tests.)
#include "model/ByteSequencePattern.h"

#include <gtest/gtest.h>

namespace quarlo {
namespace {

TEST(ByteSequencePattern, ReadsSequencesOfCountedCharactersOnly) {
  struct Case {
    const char* pattern;
    bool read;
  } const cases[] = {
      {"([12][0-9]{3})-[0-9]{2}-[0-9]{2}", true},
      {"^\\s*LOT7[0-9]*;", true},
      {"\\bSKU-\\d+\\b", true},
      {"(?:ab)c\\.d+?e{2,}+\\z", true},
      {"[\\-.a-z]", true},
      {"a|b", false},            // alternation
      {"(ab)+", false},          // a counted group
      {"(?<name>a)", false},     // a named group
      {"(?i)a", false},          // flags
      {"a(?=b)", false},         // look-ahead
      {"(a)\\1", false},         // a back reference
      {"\\x{41}", false},        // a code point
      {"\\p{L}", false},         // a property
      {"[[:alpha:]]", false},    // a set in a set
      {"[a-z&&[^x]]", false},    // set operations
      {"\xC3\xA9", false},       // a character outside ASCII
      {"^+a", false},            // a counted test
      {"\\b*a", false},
      {"a{0}", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ByteSequencePattern::of(c.pattern, true).has_value(), c.read) << c.pattern;
  }
}

TEST(ByteSequencePattern, TakesALineOutsideAsciiOnlyWhereNoPieceCanMatchInIt) {
  struct Case {
    const char* pattern;
    bool caseSensitive;
    const char* line;
    bool searched;
  } const cases[] = {
      {"([12][0-9]{3})-[0-9]{2}", true, "2024-03 \xC3\xA9", true},
      {"\\d{4}", true, "\xD9\xA3\xD9\xA3 1999", false},       // \d takes other digits
      {"[^,]+", true, "\xC3\xA9,x", false},                   // so does a negated set
      {"x.y", true, "x\xC3\xA9y", false},
      {"a\\b", true, "a\xC3\xA9", false},                     // a letter outside ASCII is a word character
      {"a*", true, "\xC3\xA9", false},                        // an empty match between the bytes of one character
      {"colou?r", false, "COLOR \xC3\xA9", true},
      {"colou?rs", false, "colours \xC5\xBF", false},         // ſ folds to s
      {"k", false, "\xE2\x84\xAA", false},                    // the Kelvin sign folds to k
      {"ss", false, "\xC3\x9F", false},                       // ß folds to ss
      {"ab$", true, "ab\xE2\x80\xA8", true},                  // a line separator that "$" looks past
      {"ab", true, "ab\xFF", true},                           // a bad byte
  };
  for (const Case& c : cases) {
    const auto pattern = ByteSequencePattern::of(c.pattern, c.caseSensitive);
    ASSERT_TRUE(pattern.has_value()) << c.pattern;
    EXPECT_EQ(pattern->searches(c.line), c.searched) << c.pattern << " on " << c.line;
  }
}

}  // namespace
}  // namespace quarlo
