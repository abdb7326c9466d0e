/*
 * Checks how FieldsAndLinesParser cuts a line into fields and how it quotes a field. Tables give
 * chosen lines with their fields, first without a quote and then with one, and a round trip shows
 * that splitting undoes quoting. The last test compares random lines with a reference splitter, to
 * reach combinations the tables do not name. Throughout, a separator or quote counts only where it
 * is a whole grapheme cluster of the line.
 */
#include <gtest/gtest.h>

#include <random>

#include "support/ReferenceSplitter.h"
#include "model/FieldsAndLinesParser.h"
#include "model/Utf8.h"

namespace quarlo {
namespace {

using Fields = std::vector<std::string>;

// The list starts empty because findFieldsInLine appends to what it is given.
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
  // Each match ends one field, so n matches give n + 1 fields and an empty line gives one empty
  // field. CR LF is a single cluster, so LF does not match inside it, while a comma and a space
  // are two clusters and never match as one separator. Regional indicators pair from the left: in
  // the last row the first two form a flag, the third stands alone and separates, and so does the
  // one after x.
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
  // A quote outside quotes opens them and is dropped; inside, two in a row give one literal quote
  // and a single one closes. In the tripled row the first quote opens, the next two give one
  // quote, x follows and the last closes. A quote is tested before the separator, so when both are
  // the same character it never separates. Quotes left open run to the end of the line.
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
    // The text already there shows that appendQuotedField adds to the string instead of replacing
    // it.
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
    // An empty line can only mean the first field: even an empty field appends two quotes, so the
    // line has content from then on.
    if (!line.empty()) line += ',';
    FieldsAndLinesParser::appendQuotedField(line, f);
  }
  EXPECT_EQ(split(line, ",", "\""), fields);
}

TEST(FieldSplitter, AgreesWithClusterByClusterRulesOnRandomLines) {
  // Besides separators and quotes, the pool holds characters that join their neighbours, such as a
  // combining mark, ZWJ, a prepend and Hangul parts, so that many separators end up inside larger
  // clusters.
  const char32_t pool[] = {U'a', U',', U'"', U'\t', U'\r', U'\n', 0x0301, 0x200D, 0x1F600, 0x1F1E9,
                           0x0600, 0x0903, 0x00E9, 0x1100, 0x1161, 0x00A6};
  const char* separators[] = {",", "\t", "\n", "\u00A6", "\U0001F600", "\U0001F1E9", "\r\n", ", "};
  const char* quotes[] = {"", "\""};
  // The fixed seed repeats the same lines on every run with the same standard library, so a
  // reported round can be found again.
  std::mt19937 random(3);
  std::uniform_int_distribution<std::size_t> pick(0, std::size(pool) - 1);
  for (int round = 0; round < 4000; ++round) {
    std::string line;
    const int length = round % 60;
    for (int k = 0; k < length; ++k) utf8::append(line, pool[pick(random)]);
    const std::string separator = separators[round % std::size(separators)];
    // The quote changes every seven rounds and the separator every round in a cycle of eight, so
    // every separator is tried with and without a quote: the comma has none in round 0 and one in
    // round 8. Alternating by round % 2 would tie each separator to one choice.
    const std::string quote = quotes[(round / 7) % 2];
    ASSERT_EQ(split(line, separator, quote), testing::referenceSplit(line, separator, quote))
        << "round " << round << " line " << line;
  }
}

}  // namespace
}  // namespace quarlo
