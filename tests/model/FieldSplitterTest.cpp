#include <gtest/gtest.h>

#include "model/FieldsAndLinesParser.h"

namespace quarlo {
namespace {

using Fields = std::vector<std::string>;

Fields split(std::string_view line, std::string_view separator, std::string_view quote) {
  Fields fields;
  FieldsAndLinesParser::findFieldsInLine(line, fields, separator, quote);
  return fields;
}

struct SplitCase {
  const char* name;
  const char* line;
  const char* separator;
  const char* quote;
  Fields expected;
};

TEST(FieldSplitter, SplitsAtWholeClusterSeparators) {
  const SplitCase cases[] = {
      {"empty field kept", "a,b,,c", ",", "", {"a", "b", "", "c"}},
      {"trailing separator", "a,b,", ",", "", {"a", "b", ""}},
      {"empty line", "", ",", "", {""}},
      {"only separators", ",,", ",", "", {"", "", ""}},
      {"quotes kept without quote", "\"a,b\"", ",", "", {"\"a", "b\""}},
      {"no separator in line", "a b c", "\t", "", {"a b c"}},
      {"two-character separator never matches", "a, b, c", ", ", "", {"a, b, c"}},
      {"no separator at all", "a,b", "", "", {"a,b"}},
      {"separator joined by combining mark", "a,\u0301b,c", ",", "", {"a,\u0301b", "c"}},
      {"separator after a prepend", "a\u0600,b", ",", "", {"a\u0600,b"}},
      {"separator before a spacing mark", "a,\u0903b", ",", "", {"a,\u0903b"}},
      {"LF of a CR LF is not a separator", "a\r\nb\nc", "\n", "", {"a\r\nb", "c"}},
      {"CR LF separator", "a\r\nb\rc", "\r\n", "", {"a", "b\rc"}},
      {"decomposed accent separator", "xe\u0301ye\u0301\u0301z", "e\u0301", "", {"x", "ye\u0301\u0301z"}},
      {"non-ASCII separator", "\u00E9\u00A6\u4E2D\u00A6", "\u00A6", "", {"\u00E9", "\u4E2D", ""}},
      // A ZWJ joins a pictograph only after another pictograph.
      {"emoji separator and ZWJ sequences", "a\U0001F600b\U0001F600\u200D\U0001F600c\u200D\U0001F600d",
       "\U0001F600", "", {"a", "b\U0001F600\u200D\U0001F600c\u200D", "d"}},
      {"regional indicator pairs", "\U0001F1E9\U0001F1EA\U0001F1E9x\U0001F1E9", "\U0001F1E9", "",
       {"\U0001F1E9\U0001F1EA", "x", ""}},
  };
  for (const SplitCase& c : cases) EXPECT_EQ(split(c.line, c.separator, c.quote), c.expected) << c.name;
}

TEST(FieldSplitter, RemovesQuotesAndKeepsQuotedSeparators) {
  const SplitCase cases[] = {
      {"quoted separator", "\"a,b\",c", ",", "\"", {"a,b", "c"}},
      {"doubled quote inside quotes", "\"a\"\"b\"", ",", "\"", {"a\"b"}},
      {"two quotes outside quotes vanish", "a\"\"b", ",", "\"", {"ab"}},
      {"unclosed quote keeps separators", "\"a,b", ",", "\"", {"a,b"}},
      {"quotes anywhere in a field", "ab\"c,d\"e", ",", "\"", {"abc,de"}},
      {"quoted empty fields", "\"\",\"\"", ",", "\"", {"", ""}},
      {"tripled quote", "\"\"\"x\"", ",", "\"", {"\"x"}},
      {"doubled quote closing a field", "\"a\"\"\",b", ",", "\"", {"a\"", "b"}},
      {"quote is the separator", "a\"b", "\"", "\"", {"ab"}},
      {"quote joined by a combining mark is text", "\"\u0301a,b", ",", "\"", {"\"\u0301a", "b"}},
      {"multi-character quote never matches", "''a,b''", ",", "''", {"''a", "b''"}},
      {"quote without separator", "\"a\"b", "", "\"", {"ab"}},
      {"non-ASCII inside quotes", "\"\u00E9,\U0001F600\",\u4E2D", ",", "\"", {"\u00E9,\U0001F600", "\u4E2D"}},
  };
  for (const SplitCase& c : cases) EXPECT_EQ(split(c.line, c.separator, c.quote), c.expected) << c.name;
}

TEST(FieldSplitter, AppendsToTheGivenList) {
  Fields fields{"kept"};
  FieldsAndLinesParser::findFieldsInLine("x|y", fields, "|", "\"");
  EXPECT_EQ(fields, (Fields{"kept", "x", "y"}));
}

TEST(FieldSplitter, AddsQuotes) {
  const struct {
    const char* field;
    const char* quoted;
  } cases[] = {
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"", "\"\""},
      {"\"", "\"\"\"\""},
      {"a,b", "\"a,b\""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FieldsAndLinesParser::quotedField(c.field), c.quoted);
    std::string out = "x;";
    FieldsAndLinesParser::appendQuotedField(out, c.field);
    EXPECT_EQ(out, std::string("x;") + c.quoted);
  }
}

// Quoting then splitting with quotes gives the fields back, whatever they hold.
TEST(FieldSplitter, QuotedFieldsSplitBackToThemselves) {
  const Fields fields{"plain", "", "a,b", "say \"hi\"", "\"\"", ",\"", "\u00E9\u0301", "line\nbreak"};
  std::string line;
  for (const std::string& f : fields) {
    if (!line.empty()) line += ',';
    FieldsAndLinesParser::appendQuotedField(line, f);
  }
  EXPECT_EQ(split(line, ",", "\""), fields);
}

}  // namespace
}  // namespace quarlo
