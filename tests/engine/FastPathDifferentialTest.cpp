// Differential tests of the job run's fast paths. Random texts (random bytes, quotes and
// separators, CR LF, combining marks and other joining characters next to separators, lines
// around the 16384-unit piece limit) go through the fast code and through plain versions of
// the same rules written here: ICU's character iterator one cluster at a time, ICU's own
// replaceAll over UTF-16, a code point walk for trims. Results, output bytes, log and counters
// must be the same.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <unicode/brkiter.h>
#include <unicode/regex.h>
#include <unicode/uniset.h>
#include <unicode/unistr.h>
#include <unicode/ustring.h>
#include <unicode/utext.h>

#include "RunFixture.h"
#include "engine/FileSettings.h"
#include "model/Encodings.h"
#include "model/FieldsAndLinesParser.h"
#include "model/Graphemes.h"
#include "model/TextEdits.h"
#include "model/TextPatterns.h"
#include "model/Utf8.h"
#include "support/EveryWidth.h"
#include "support/ReferenceSplitter.h"

namespace quarlo::test {
namespace {

// ---- random texts -------------------------------------------------------------------------

// Pieces chosen for what they do next to each other: separators and quotes, CR LF, marks
// that join the character before them (U+0301, U+200D, a spacing mark), a prepended
// character that joins the one after it (U+0600), regional indicators, emoji, a NUL.
const std::vector<std::string> kPieces = {
    "a", "b", "7", "42", "x", " ", "  ", "\t", ",", ",", ";", "\"", "\"", "\"\"", "\r", "\n", "\r\n",
    "\xC3\xA9",              // é
    "e\xCC\x81",             // e + combining acute
    "\xCC\x81",              // combining acute alone
    "\xE2\x80\x8D",          // zero width joiner
    "\xE0\xA4\xBE",          // a spacing mark (Devanagari AA sign)
    "\xD8\x80",              // an Arabic number sign (prepends)
    "\xF0\x9F\x91\x8D",      // thumbs up
    "\xF0\x9F\x87\xA9",      // regional indicator D
    "\xE5\x8C\x97",          // 北
    "\xE2\x82\xAC",          // €
    "\xC2\xA0",              // no-break space (a space separator)
    std::string(1, '\0'),
};

std::string randomText(std::mt19937& rng, std::size_t pieces) {
  std::uniform_int_distribution<std::size_t> pick(0, kPieces.size() - 1);
  std::string text;
  for (std::size_t i = 0; i < pieces; ++i) text += kPieces[pick(rng)];
  return text;
}

// ---- the plain rules ----------------------------------------------------------------------

std::vector<std::string> clusters(std::string_view text) {
  const icu::UnicodeString u = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::BreakIterator> it(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
  it->setText(u);
  std::vector<std::string> out;
  for (int32_t start = it->first(), end = it->next(); end != icu::BreakIterator::DONE; start = end, end = it->next()) {
    std::string piece;
    u.tempSubStringBetween(start, end).toUTF8String(piece);
    out.push_back(std::move(piece));
  }
  return out;
}

std::string referenceReplace(std::string_view text, const std::string& pattern, bool caseSensitive,
                             const std::string& with) {
  UErrorCode status = U_ZERO_ERROR;
  UParseError parseError;
  std::unique_ptr<icu::RegexPattern> compiled(icu::RegexPattern::compile(
      icu::UnicodeString::fromUTF8(pattern), caseSensitive ? 0 : UREGEX_CASE_INSENSITIVE, parseError, status));
  const icu::UnicodeString input = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  std::unique_ptr<icu::RegexMatcher> matcher(compiled->matcher(input, status));
  const icu::UnicodeString result = matcher->replaceAll(icu::UnicodeString::fromUTF8(with), status);
  std::string out;
  result.toUTF8String(out);
  return out;
}

// Trims white space (the space separators and tab) one code point at a time.
std::string referenceTrimWhitespace(std::string_view text) {
  std::vector<std::pair<std::size_t, char32_t>> points;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t at = i;
    points.emplace_back(at, utf8::decode(text, i));
  }
  const auto blank = [](char32_t c) { return c == U'\t' || u_charType(static_cast<UChar32>(c)) == U_SPACE_SEPARATOR; };
  std::size_t first = 0, last = points.size();
  while (first < last && blank(points[first].second)) ++first;
  while (last > first && blank(points[last - 1].second)) --last;
  if (first == last) return {};
  const std::size_t end = last < points.size() ? points[last].first : text.size();
  return std::string(text.substr(points[first].first, end - points[first].first));
}

std::string withoutNuls(std::string text) {
  std::erase(text, '\0');
  return text;
}

// ---- the text machinery -------------------------------------------------------------------

// The block scans run 64 bytes at a time where the processor has AVX-512 and 16 at a time
// otherwise; both are checked where the machine has the wider.
class FastPathWidths : public testing::EveryWidth<> {};

TEST_P(FastPathWidths, FieldsMatchTheClusterWalk) {
  struct Setting {
    std::string separator, quote;
  };
  const Setting settings[] = {
      {",", "\""}, {",", ""}, {"\t", "\""}, {"\xC3\xA9", "\""}, {"\r\n", "\""}, {"\"", "\""}, {",\xCC\x81", "\""},
  };
  std::mt19937 rng(7);
  std::vector<std::string> owned;
  std::vector<std::string_view> views;
  std::string storage;
  for (int round = 0; round < 1500; ++round) {
    const std::string line = randomText(rng, 1 + round % 40);
    for (const Setting& s : settings) {
      const std::vector<std::string> expected = testing::referenceSplit(line, s.separator, s.quote);
      owned.clear();
      FieldsAndLinesParser::findFieldsInLine(line, owned, s.separator, s.quote);
      FieldsAndLinesParser::findFieldViewsInLine(line, views, storage, s.separator, s.quote);
      ASSERT_EQ(owned, expected) << "line [" << line << "] separator [" << s.separator << "]";
      ASSERT_EQ(std::vector<std::string>(views.begin(), views.end()), expected) << "line [" << line << "]";
    }
  }
}

TEST_P(FastPathWidths, ClusterCountsAndUtf8OutputMatchTheClusterWalk) {
  std::mt19937 rng(11);
  for (int round = 0; round < 3000; ++round) {
    // Long plain runs between the pieces reach the block scans.
    std::string text = randomText(rng, round % 12);
    text += std::string(round % 37, 'q') + randomText(rng, round % 5) + std::string(round % 19, 'z');
    std::int64_t encoded = 0;
    std::string out;
    const std::int64_t bytes = FieldsAndLinesParser::encodeString(text, 4, "?", encoded, out);
    const std::size_t expected = clusters(text).size();
    ASSERT_EQ(graphemes::countClusters(text), expected) << "[" << text << "]";
    ASSERT_EQ(encoded, static_cast<std::int64_t>(expected)) << "[" << text << "]";
    ASSERT_EQ(out, withoutNuls(text));
    ASSERT_EQ(bytes, static_cast<std::int64_t>(out.size()));
  }
}

INSTANTIATE_TEST_SUITE_P(Widths, FastPathWidths, testing::everyWidth(), testing::widthName);

// Output in an encoding of one byte a character that writes ASCII as itself (ASCII, Windows
// Latin 1, Mac Roman) copies runs of ASCII whole. Cluster by cluster, a cluster is its code
// points' bytes up to a NUL, or the replacement when one of them has no byte.
TEST(FastPathDifferential, SingleByteOutputMatchesTheClusterWalk) {
  std::mt19937 rng(31);
  for (const std::int64_t encoding : {std::int64_t{1}, std::int64_t{12}, std::int64_t{30}}) {
    for (int round = 0; round < 1000; ++round) {
      const std::string text = randomText(rng, round % 12) + std::string(round % 23, 'q') + randomText(rng, round % 4);
      std::string expected;
      std::int64_t expectedCount = 0;
      for (const std::string& cluster : clusters(text)) {
        std::string bytes;
        bool encodable = true;
        for (std::size_t i = 0; i < cluster.size() && encodable;) {
          const auto byte = encodings::encodeSingleByte(encoding, utf8::decode(cluster, i));
          encodable = byte.has_value();
          if (byte) bytes.push_back(static_cast<char>(*byte));
        }
        expected += encodable ? bytes.substr(0, bytes.find('\0')) : "?";
        ++expectedCount;
      }
      std::int64_t encoded = 0;
      std::string out;
      const std::int64_t written = FieldsAndLinesParser::encodeString(text, encoding, "?", encoded, out);
      ASSERT_EQ(out, expected) << encoding << " [" << text << "]";
      ASSERT_EQ(encoded, expectedCount) << encoding << " [" << text << "]";
      ASSERT_EQ(written, static_cast<std::int64_t>(out.size()));
    }
  }
}

// ICU's matches of `pattern` found one after the other in the bytes of `text` (as UTF-8
// through UText, bad bytes kept), each replaced by `with`: its text, "\c" for c and "$n" for
// group n. Nullopt when a group number is one the pattern lacks, which ICU refuses.
std::optional<std::string> referenceReplaceInBytes(std::string_view text, const std::string& pattern,
                                                   bool caseSensitive, std::string_view with) {
  UErrorCode status = U_ZERO_ERROR;
  UParseError parseError;
  std::unique_ptr<icu::RegexPattern> compiled(icu::RegexPattern::compile(
      icu::UnicodeString::fromUTF8(pattern), caseSensitive ? 0 : UREGEX_CASE_INSENSITIVE, parseError, status));
  UText input = UTEXT_INITIALIZER;
  utext_openUTF8(&input, text.data(), static_cast<int64_t>(text.size()), &status);
  std::unique_ptr<icu::RegexMatcher> matcher(compiled->matcher(status));
  matcher->reset(&input);
  std::string out;
  std::int64_t copied = 0;
  bool refused = false;
  while (!refused && matcher->find(status)) {
    out.append(text.substr(static_cast<std::size_t>(copied), static_cast<std::size_t>(matcher->start64(status) - copied)));
    for (std::size_t i = 0; i < with.size(); ++i) {
      if (with[i] == '\\' && i + 1 < with.size()) {
        out.push_back(with[++i]);
      } else if (with[i] == '$' && i + 1 < with.size()) {
        const int group = with[++i] - '0';
        if (group > matcher->groupCount()) refused = true;
        else if (matcher->start64(group, status) >= 0)
          out.append(text.substr(static_cast<std::size_t>(matcher->start64(group, status)),
                                 static_cast<std::size_t>(matcher->end64(group, status) - matcher->start64(group, status))));
      } else {
        out.push_back(with[i]);
      }
    }
    copied = matcher->end64(status);
  }
  out.append(text.substr(static_cast<std::size_t>(copied)));
  matcher.reset();
  utext_close(&input);
  if (refused) return std::nullopt;
  return out;
}

std::string asIcuReadsIt(std::string_view text) {
  std::string out;
  icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size()))).toUTF8String(out);
  return out;
}

bool isUtf8(std::string_view text) {
  UErrorCode status = U_ZERO_ERROR;
  std::u16string units(text.size(), u'\0');
  int32_t length = 0;
  u_strFromUTF8(units.data(), static_cast<int32_t>(units.size()), &length, text.data(),
                static_cast<int32_t>(text.size()), &status);
  return U_SUCCESS(status);
}

// Pieces that the expressions below match or nearly match, bad bytes (a lone continuation
// byte, a cut sequence, a byte never in UTF-8) to put next to them, digits outside ASCII,
// and the line terminators that "$" looks past at the end of a text.
const std::vector<std::string> kExpressionPieces = {
    "2024-03-15", "1999-1-02", "3024-11-30", "SKU-00042", "sku-7", "colour", "COLOR", "Mr Smith", " LOT7",
    "LOT71;", "ab", "aab", "x_y", "12-34", ".5", "\\", "\x80", "\xE2\x82", "\xFF", "\xC3", "\xD9\xA3",
    "\r", "\r\n", "\n", "\xC2\x85", "\xE2\x80\xA8", "\xC5\xBF", "\xE2\x84\xAA", "\xC3\x9F", "\xC4\xB0",
};

TEST(FastPathDifferential, ExpressionsMatchIcuReplaceAll) {
  struct Case {
    std::string pattern;
    bool caseSensitive;
    std::string with;
  };
  // Byte classes with every count, negated and ignoring case (whose closure takes in ſ and the
  // Kelvin sign); sequences of characters with greedy, lazy and possessive counts, groups,
  // anchors and word boundaries, some that match nothing; expressions outside ASCII and
  // others ICU alone matches; templates of text and group numbers or of more.
  const Case cases[] = {
      {"[0-9]+", true, "#"},        {"[0-9]", true, "#"},          {"[a-c0-2]+", true, ""},
      {"[0-9]+", false, "#"},       {"[a-b]+", false, "-"},        {"x*", true, "-"},
      {"[0-9]+", true, "<$0>"},     {"\xC3\xA9+", true, "E"},    {"[0-9]+]", true, "#"},
      {"[9-0]+", true, "#"},        {"[0-9]{2}", true, "#"},       {"[0-9]{2,3}", true, "<$0>"},
      {"[0-9]{2,}", true, "#"},     {"[^0-9]+", true, "_"},        {"[^a-z0-9]{2}", false, "|"},
      {"[a-z]+", false, "<$0>"},    {"[A-Z]", false, "$0$0"},      {"[ks]+", false, "#"},
      {"[^ks]{1,2}", false, "."},   {"[0-9]{0,3}", true, "#"},     {"(a)?b", true, "[$1]"},
      {"([0-9])([a-z])", false, "$2$1"}, {"[0-9]+", true, "\\$0"},
      {"([12][0-9]{3})-[0-9]{2}-[0-9]{2}", true, "$1"},
      {"(\\d+)-(\\d+)", true, "$2-$1"},  {"^\\s*LOT7[0-9]*;", false, "LOT;"},
      {"\\bSKU-\\d+\\b", false, "ITEM"}, {"colou?r", true, "<$0>"},  {"colou?r", false, "<$0>"},
      {"^a", true, "#"},            {"b$", true, "#"},             {"$", true, "#"},
      {"^", true, "#"},             {"b\\z", true, "#"},         {"\\Ac", true, "#"},
      {"a*?b", true, "[$0]"},       {"a++b", true, "#"},           {"[0-9]{2,3}+[0-9]", true, "#"},
      {"x(\\w*)y", false, "$1"},  {"(?:ab)c", true, "$0$0"},     {"\\.\\d", true, "_"},
      {"[^,]+", true, "<$0>"},      {".+", true, "<$0>"},          {"a.c", false, "_"},
      {"\\s+$", true, ""},        {"^\\s+", true, ""},         {"\\B\\d", true, "#"},
      {"k", false, "K"},            {"s+", false, "_"},            {"ss", false, "_"},
      {"\\d+", true, "#"},        {"(x*)", true, "[$1]"},        {"(a(b))(c)?", true, "$3$2$1"},
      {"\xC3\xA9(\\d)", true, "$1"}, {"(\\d)(\\d)", true, "$2$1$0"}, {"\\r?$", true, "#"},
      {"[\\-.]\\d{1,2}?", true, "<$0>"}, {"(\\w)\\b", true, "$1."}, {"(?:a|b)", true, "#"},
  };
  std::mt19937 rng(13);
  std::uniform_int_distribution<std::size_t> pickPiece(0, kExpressionPieces.size() - 1);
  for (const Case& c : cases) {
    LineRegex regex(c.pattern, c.caseSensitive);
    const icu::UnicodeString with = icu::UnicodeString::fromUTF8(c.with);
    for (int round = 0; round < 400; ++round) {
      std::string text = randomText(rng, round % 30) + (round % 3 == 0 ? "A1b22C" : "") +
                         (round % 7 == 0 ? "\xC5\xBF" "s\xE2\x84\xAAk" : "");
      for (int k = 0; k < round % 6; ++k) text.insert(text.size() * static_cast<std::size_t>(k) / 6, kExpressionPieces[pickPiece(rng)]);
      if (!regex.valid()) {
        ASSERT_FALSE(regex.foundIn(text)) << c.pattern;
        continue;
      }
      // The lines keep their bad bytes, where ICU's replaceAll over UTF-16 writes U+FFFD.
      std::string out;
      const std::string result = regex.replaceInto(text, with, out) ? out : text;
      const std::optional<std::string> expected = referenceReplaceInBytes(text, c.pattern, c.caseSensitive, c.with);
      if (c.with.find('\\') != std::string::npos) {
        // A template with escapes is applied by ICU over UTF-16, which reads a bad byte as U+FFFD.
        ASSERT_EQ(asIcuReadsIt(result), asIcuReadsIt(expected.value_or(text))) << c.pattern << " on [" << text << "]";
      } else {
        ASSERT_EQ(result, expected.value_or(text)) << c.pattern << " on [" << text << "]";
      }
      if (isUtf8(text)) {
        ASSERT_EQ(result, referenceReplace(text, c.pattern, c.caseSensitive, c.with)) << c.pattern << " on [" << text << "]";
      }
      ASSERT_EQ(regex.foundIn(text), referenceReplaceInBytes(text, c.pattern, c.caseSensitive, "\x01") != text)
          << c.pattern << " on [" << text << "]";
    }
  }
}

// A text of ASCII looked for without case is matched in the bytes where the searched text has
// no character whose case folding holds ASCII (ß, ſ, the Kelvin sign, İ, ﬁ), and a text
// outside ASCII is not found where none of the searched text's characters folds to its first
// letter outside ASCII; ICU's caseless expression of the escaped text decides the rest. Every
// way must give ICU's answer: found or not, the prefix and the suffix matched, every
// occurrence replaced.
TEST(FastPathDifferential, CaselessLiteralsMatchIcu) {
  const std::vector<std::string> extra = {"Damaged", "DAMAGED", "dam", "aged", "SS", "ss", "s", "K", "k", "fi", "I", "i",
                                          "\xC3\x9F",          // ß, folds to ss
                                          "\xC5\xBF",          // ſ, folds to s
                                          "\xE2\x84\xAA",      // the Kelvin sign, folds to k
                                          "\xEF\xAC\x81",      // the ligature fi
                                          "\xC4\xB0",          // İ, folds to i and a combining dot
                                          "\xC3\x9C", "\xC3\xBC",  // Ü ü
                                          "\xC5\x8Csaka", "\xC5\x8CSAKA", "\xC5\x8Dsaka",  // Ōsaka ŌSAKA ōsaka
                                          "\xC3\x89", "\xC3\xA9",   // É é
                                          "\xCE\xA3", "\xCF\x83", "\xCF\x82"};  // Σ σ ς
  // ASCII texts, searched in the bytes, and others, which a text without a character that
  // folds to their first letter outside ASCII cannot match.
  const std::vector<std::string> needles = {"damaged", "SS", "k", "Fi", "i", "a1", "x", "\"", "e", "dam.", "ffi",
                                            "st", "Strasse", "\xC5\x8Csaka", "\xC3\xA9", "Z\xC3\xBCrich",
                                            "\xC3\x9F", "stra\xC3\x9F" "e", "\xCE\xA3\xCE\x91\xCF\x82"};
  // Texts where a folding makes a match of a character and its neighbours.
  const std::vector<std::string> fixed = {"\xC5\xBFs", "S\xC5\xBF", "\xC3\x9Fs", "\xEF\xAC\x80i", "\xE2\x84\xAAK",
                                          "stra\xC3\x9F" "e", "STRASSE", "\xEF\xAC\x86", "x\xC4\xB0i"};
  std::mt19937 rng(29);
  std::uniform_int_distribution<std::size_t> pickExtra(0, extra.size() - 1);
  for (const std::string& needle : needles) {
    LiteralText literal(needle, false);
    const std::string escaped = escapedForRegex(needle);
    for (int round = 0; round < 400; ++round) {
      std::string text = round < static_cast<int>(fixed.size()) ? fixed[static_cast<std::size_t>(round)]
                                                                : randomText(rng, round % 12);
      for (int k = 0; k < round % 5; ++k) text += extra[pickExtra(rng)] + randomText(rng, 1);
      const std::string marked = referenceReplace(text, escaped, false, "\x01");
      ASSERT_EQ(literal.foundIn(text), marked != text) << needle << " in [" << text << "]";
      std::string out;
      const std::string replaced = literal.replaceInto(text, "<>", out) ? out : text;
      ASSERT_EQ(replaced, referenceReplace(text, escaped, false, "<>")) << needle << " in [" << text << "]";
      const std::string atStart = referenceReplace(text, "^" + escaped, false, "\x01");
      const std::optional<std::size_t> prefix =
          atStart != text ? std::optional<std::size_t>(text.size() - (atStart.size() - 1)) : std::nullopt;
      ASSERT_EQ(literal.prefixLength(text), prefix) << needle << " in [" << text << "]";
      const std::string atEnd = referenceReplace(text, escaped + "\\z", false, "\x01");
      const std::optional<std::size_t> suffix =
          atEnd != text ? std::optional<std::size_t>(atEnd.size() - 1) : std::nullopt;
      ASSERT_EQ(literal.suffixStart(text), suffix) << needle << " in [" << text << "]";
    }
  }
}

TEST(FastPathDifferential, WhitespaceTrimMatchesTheCodePointWalk) {
  TextTrim trim(TextTrim::Whitespace, TextTrim::BothSides, "", true);
  std::mt19937 rng(17);
  for (int round = 0; round < 2000; ++round) {
    const std::string text = randomText(rng, round % 20);
    ASSERT_EQ(std::string(trim.trimmed(text)), referenceTrimWhitespace(text)) << "[" << text << "]";
    std::string applied = text;
    trim.apply(applied);
    ASSERT_EQ(applied, referenceTrimWhitespace(text));
  }
}

// ---- whole job runs -----------------------------------------------------------------------

// A file of random lines: random pieces, random bytes that are not UTF-8, CR LF endings, a
// few lines around the piece limit (in code units: é counts one, the emoji two), and quoted
// fields longer than the 64 bytes that the widest copies move at once, with a doubled quote
// on either side of that length.
std::string randomFile(std::mt19937& rng) {
  std::string file;
  std::uniform_int_distribution<int> byte(0x80, 0xFF);
  for (int line = 0; line < 160; ++line) {
    if (line % 13 == 6) {
      const auto before = static_cast<std::size_t>(60 + line % 8);
      file += "x,\"" + std::string(before, 'q') + "\"\"" + randomText(rng, 40) + "\",y";
    } else if (line % 53 == 17) {
      const std::size_t units = 16370 + static_cast<std::size_t>(line % 30);
      for (std::size_t u = 0; u < units; u += (u % 7 == 0 ? 2 : 1)) file += u % 7 == 0 ? "\xF0\x9F\x91\x8D" : (u % 3 ? "a" : ",");
    } else {
      file += randomText(rng, static_cast<std::size_t>(line % 25));
      if (line % 9 == 4) file.push_back(static_cast<char>(byte(rng)));
      file += ",b,\" x 12 \",9y9";
    }
    file += line % 5 == 0 ? "\r\n" : "\n";
  }
  return file;
}

// One pipeline shape and its plain version: the fields of a line as read, to the output line.
struct Shape {
  const char* name;
  std::vector<OperationRecord> pipeline;
  std::int64_t skipFirstLines;
  std::function<std::string(const std::vector<std::string>&)> outputLine;
};

std::string joined(const std::vector<std::string>& fields, std::string_view separator) {
  std::string out;
  for (std::size_t i = 0; i < fields.size(); ++i) out += (i ? std::string(separator) : "") + fields[i];
  return out;
}

std::string quoted(const std::string& field) {
  std::string out = "\"";
  for (char c : field) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

std::vector<Shape> shapes() {
  const auto initial = initialRecord(49, "\n", ",");
  std::vector<Shape> list;
  list.push_back({"passthrough", {initial, finalRecord("out.txt", 1, 2, "\n", ",")}, 0,
                  [](const std::vector<std::string>& f) {
                    std::vector<std::string> q;
                    for (const std::string& field : f) q.push_back(quoted(field));
                    return joined(q, ",");
                  }});
  list.push_back({"reshape",
                  {initial,
                   record(op::SkipLine, {{RecordKey::IntArg1, 0}, {RecordKey::IntArg2, 2}, {RecordKey::Arg1, "1"}}),
                   record(op::TrimColumn, {{RecordKey::IntArg1, 0}, {RecordKey::IntArg2, 2}, {RecordKey::IntArg3, 0},
                          {RecordKey::Arg1, "3"}, {RecordKey::Arg2, ""}}),
                   record(op::ReplaceColumn, {{RecordKey::IntArg1, 1}, {RecordKey::IntArg2, 1},
                          {RecordKey::Arg1, "4"}, {RecordKey::Arg2, "[0-9]+"}, {RecordKey::Arg3, "#"}}),
                   record(op::RearrangeColumns, {{RecordKey::Arg1, "3, 1, 2, 4, 5, 6, 7, 8, 9, 10"}}),
                   finalRecord("out.txt", 0, 2, "\n", "\t")},
                  1,
                  [](const std::vector<std::string>& in) {
                    std::vector<std::string> f = in;
                    if (f.size() > 2) f[2] = referenceTrimWhitespace(f[2]);
                    if (f.size() > 3) f[3] = referenceReplace(f[3], "[0-9]+", true, "#");
                    std::vector<std::string> out = f;
                    const int order[] = {3, 1, 2, 4, 5, 6, 7, 8, 9, 10};
                    for (std::size_t k = 0; k < 10; ++k) {
                      const auto n = static_cast<std::size_t>(order[k]);
                      if (n > f.size()) continue;
                      if (k < out.size()) out[k] = f[n - 1]; else out.push_back(f[n - 1]);
                    }
                    return joined(out, "\t");
                  }});
  list.push_back({"counts and joins",
                  {initial, record(op::SetInitialNumberOfColumns, {{RecordKey::IntArg1, 6}, {RecordKey::Arg1, "pad"}}),
                   record(op::ReplaceColumn, {{RecordKey::IntArg1, 1}, {RecordKey::IntArg2, 0},
                          {RecordKey::Arg1, "1-2"}, {RecordKey::Arg2, "a"}, {RecordKey::Arg3, "\xC3\xA9\xCC\x81"}}),
                   record(op::JoinColumns, {{RecordKey::Arg1, "2+1,6,9,3+4+5"}, {RecordKey::Arg2, "\xCC\x81-"}}),
                   record(op::SetFinalNumberOfColumns, {{RecordKey::IntArg1, 5}, {RecordKey::Arg1, "\xCC\x81z"}}),
                   finalRecord("out.txt", 1, 2, "\n", ",")},
                  0,
                  [](const std::vector<std::string>& in) {
                    std::vector<std::string> f = in;
                    f.resize(6, "pad");
                    for (std::size_t i = 0; i < 2; ++i) {
                      std::string r;
                      for (char c : f[i]) r += c == 'a' ? std::string("\xC3\xA9\xCC\x81") : std::string(1, c);
                      f[i] = r;
                    }
                    const std::vector<std::vector<std::size_t>> groups = {{2, 1}, {6}, {9}, {3, 4, 5}};
                    std::vector<std::string> out;
                    for (const auto& group : groups) {
                      std::vector<std::string> parts;
                      for (std::size_t n : group) {
                        if (n <= f.size()) parts.push_back(f[n - 1]);
                      }
                      out.push_back(quoted(joined(parts, "\xCC\x81-")));
                    }
                    out.resize(5, "\xCC\x81z");
                    return joined(out, ",");
                  }});
  return list;
}

// Run with the widest vector loops this machine has, and with the 16-byte ones.
class JobRunDifferential : public testing::EveryWidth<RunFixture> {};

// Each file is run on one thread and in batches (however small it is): both runs must match
// the plain rules, and log the same entries.
TEST_P(JobRunDifferential, OutputLogAndCountersMatchThePlainRules) {
  std::mt19937 rng(23);
  context.request.batchedFileBytes = 0;
  for (const Shape& shape : shapes()) {
    for (int file = 0; file < 3; ++file) {
      SCOPED_TRACE(std::string(shape.name) + " file " + std::to_string(file));
      context.inputFilesArray.clear();
      addInput("in.txt", randomFile(rng), shape.pipeline);

      // The plain run: the reader's lines, then the rules of the shape, then the writer's
      // counting (every output line and every separator encoded on its own).
      const FileSettings settings = FileSettings::fromPipeline(shape.pipeline);
      FieldsAndLinesParser reader;
      const int fd = ::open(inPath("in.txt").c_str(), O_RDONLY);
      ASSERT_GE(fd, 0);
      ReadCounters read;
      std::string expected;
      std::int64_t lines = 0, written = 0, skipped = 0, characters = 0;
      for (std::int32_t status = kReadLine; status == kReadLine;) {
        std::string line;
        status = reader.readLineFrom(fd, 4, settings.quote, settings.lineSeparator, settings.columnSeparator, line,
                                     &settings.rules, "?", read, nullptr);
        if (status == kReadEndOfFile && line.empty()) break;
        if (++lines <= shape.skipFirstLines) {
          ++skipped;
          continue;
        }
        const std::string out = shape.outputLine(testing::referenceSplit(line, ",", "\""));
        if (written++ > 0) {
          expected += "\n";
          characters += 1;
        }
        expected += withoutNuls(out);
        characters += static_cast<std::int64_t>(clusters(out).size());
      }
      ::close(fd);

      std::vector<std::string> logOnOneThread;
      for (const std::size_t threads : {1, 4}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        context.request.runThreads = threads;
        context.prepLog.clear();
        runJob();
        EXPECT_EQ(output("out.txt"), expected);
        const std::vector<std::string> log = logTexts();
        for (const std::string& entry : {"Bytes read: " + std::to_string(read.bytesRead),
                                         "Characters decoded: " + std::to_string(read.charactersDecoded),
                                         "Lines read: " + std::to_string(read.linesRead),
                                         "Maximum length lines read: " + std::to_string(read.maxLengthLinesRead),
                                         "Bytes written: " + std::to_string(expected.size()),
                                         "Characters encoded: " + std::to_string(characters),
                                         "Lines written: " + std::to_string(written),
                                         "Lines skipped: " + std::to_string(skipped)}) {
          EXPECT_NE(std::find(log.begin(), log.end(), entry), log.end()) << entry;
        }
        // Between "Job started" and "Job ended", whose times may differ.
        ASSERT_GE(log.size(), 2u);
        const std::vector<std::string> entries(log.begin() + 1, log.end() - 1);
        if (threads == 1) logOnOneThread = entries;
        EXPECT_EQ(entries, logOnOneThread);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Widths, JobRunDifferential, testing::everyWidth(), testing::widthName);

}  // namespace
}  // namespace quarlo::test
