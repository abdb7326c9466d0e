// The line reader: results of chosen inputs (statuses, pieces, counters, messages), and the
// same results whatever the read sizes, checked against a reference that decodes the whole
// input one byte at a time and then assembles lines with unlimited look-ahead.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <random>

#include "support/EveryWidth.h"
#include "support/LineReaderHarness.h"
#include "support/ReferenceReader.h"
#include "model/Encodings.h"
#include "model/Graphemes.h"
#include "model/Utf8.h"

namespace quarlo {
namespace {

using testing::ReadCall;
using testing::ReadResult;
using testing::ReadSetting;
using testing::readBytes;
using testing::referenceRead;
using testing::repeated;

constexpr std::size_t kLimit = FieldsAndLinesParser::kMaxLinePieceUnits;

// ---- Chosen inputs with their exact results. ----

struct ExactCase {
  const char* name;
  std::string bytes;
  ReadSetting setting;
  // Status 0 is kReadLine and 2 is kReadEndOfFile. The end still carries the text after the last
  // separator, so "a,b\nc" ends with {2, "c"} and "a\n" with {2, ""}.
  std::vector<ReadCall> calls;
  ReadCounters counters;  // bytes, characters, lines, maximum-length pieces
  // Messages are appended to each other with nothing between them, so the order of the failures
  // shows in this one string.
  std::string messages;
};

// The encoding stays at ReadSetting's default, 4, and rules and replacement stay unset, in which
// case a bad byte comes out as "?". An empty separator means that no line ever ends, and the text
// is cut at the piece limit alone.
ReadSetting utf8Setting(std::string sep = "\n", std::string quote = "") {
  ReadSetting s;
  s.lineSeparator = std::move(sep);
  s.quote = std::move(quote);
  return s;
}

// The quote stays empty here; cases that need one set it on the returned copy.
ReadSetting withEncoding(std::int64_t encoding, std::string sep = "\n") {
  ReadSetting s = utf8Setting(std::move(sep));
  s.encoding = encoding;
  return s;
}

// A rule's key is either a text, which matches that character, or a number for a class: 1 takes
// control characters and 2 those outside the BMP. The encoding is UTF-8, so single-byte cases must
// set theirs afterwards.
ReadSetting withRules(CharacterReplacementRules rules, std::string sep = "\n", std::string columnSeparator = "",
                      std::string quote = "") {
  ReadSetting s = utf8Setting(std::move(sep), std::move(quote));
  s.rules = std::move(rules);
  s.columnSeparator = std::move(columnSeparator);
  return s;
}

std::vector<ExactCase> exactCases() {
  // One letter below the limit and exactly at it. After 16383 letters a CR reaches the limit, but
  // the reader must look one character further: with LF next the separator is complete and an
  // ordinary line ends, with x next the CR stays in the piece. After 16384 letters a separator
  // that follows at once is passed over and counted as the line's end, so no empty line is handed
  // out.
  const std::string a16383(kLimit - 1, 'a'), a16384(kLimit, 'a');
  ReadSetting customReplacement = utf8Setting();
  // Longer than one character, to show that the whole text is put in for the bad byte.
  customReplacement.decodeErrorReplacement = "<?>";
  // Rules act before separators and quotes are looked for. Removing CR from "a\r\nb" leaves no CR
  // LF, so the result is the single line "a\nb"; turning x into a quote makes the first line feed
  // of "x,\n,x\nz" a quoted one. Messages show a byte as a signed number, so 0x81 appears as -127.
  return {
      // Lines, separators and quotes.
      {"LinesAtLineFeed", "a,b\nc", utf8Setting(), {{0, "a,b"}, {2, "c"}}, {5, 5, 2, 0}, ""},
      {"SeparatorAtEnd", "a\n", utf8Setting(), {{0, "a"}, {2, ""}}, {2, 2, 1, 0}, ""},
      {"EmptyFile", "", utf8Setting(), {{2, ""}}, {0, 0, 0, 0}, ""},
      {"QuotedSeparatorStaysInLine", "\"x\ny\"\nz", utf8Setting("\n", "\""), {{0, "\"x\ny\""}, {2, "z"}},
       {7, 7, 2, 0}, ""},
      {"TwoCharacterSeparator", "a\rb\r\nc\n\r\n", utf8Setting("\r\n"), {{0, "a\rb"}, {0, "c\n"}, {2, ""}},
       {9, 9, 2, 0}, ""},
      {"NulBytesAreCharacters", std::string("a\0b\n\0", 5), utf8Setting(),
       {{0, std::string("a\0b", 3)}, {2, std::string("\0", 1)}}, {5, 5, 2, 0}, ""},
      // Pieces of the maximum length.
      {"LongLineInPieces", std::string(2 * kLimit + 100, 'a') + "\n", utf8Setting(),
       {{0, a16384}, {0, a16384}, {0, std::string(100, 'a')}, {2, ""}}, {2 * 16384 + 101, 2 * 16384 + 101, 1, 2}, ""},
      {"NoSeparatorWholeFileInPieces", std::string(40000, 'a'), utf8Setting(""),
       {{0, a16384}, {0, a16384}, {2, std::string(40000 - 2 * kLimit, 'a')}}, {40000, 40000, 1, 2}, ""},
      {"LimitThenSeparatorAddsNoEmptyLine", a16384 + "\nb", utf8Setting(), {{0, a16384}, {2, "b"}},
       {16386, 16386, 2, 1}, ""},
      {"SeparatorStraddlingTheCutEndsThePiece", a16383 + "\r\nb", utf8Setting("\r\n"), {{0, a16383}, {2, "b"}},
       {16386, 16386, 2, 0}, ""},
      {"LimitThenTwoCharacterSeparator", a16384 + "\r\nb", utf8Setting("\r\n"), {{0, a16384}, {2, "b"}},
       {16387, 16387, 2, 1}, ""},
      {"SeparatorCompletingAtTheLimitIsAnOrdinaryLine", a16383 + "\nb", utf8Setting(), {{0, a16383}, {2, "b"}},
       {16385, 16385, 2, 0}, ""},
      {"UnfinishedSeparatorAtTheCutStaysInThePiece", a16383 + "\rx\r\n", utf8Setting("\r\n"),
       {{0, a16383 + "\r"}, {0, "x"}, {2, ""}}, {16387, 16387, 1, 1}, ""},
      {"RemovedCharacterAfterTheCutIsPassedOver", a16384 + "x\nb", withRules({{"x", ""}}),
       {{0, a16384}, {2, "b"}}, {16387, 16387, 2, 1}, ""},
      {"SurrogatePairCompletesAPiece", a16383 + "\xF0\x9F\x98\x80\n", utf8Setting(),
       {{0, a16383 + "\xF0\x9F\x98\x80"}, {2, ""}}, {16388, 16385, 1, 1}, ""},
      {"ReplacementsReachingTheLimitHandOutThePiece", a16383 + "\xC3\x41z", utf8Setting(),
       {{0, a16383 + "??"}, {2, "z"}}, {16386, 16384, 1, 1}, "Invalid 2-byte UTF-8 character."},
      // UTF-8 decoding.
      {"TruncatedSequenceSwallowsNextByte", "\xC3\x41", utf8Setting(), {{2, "??"}}, {2, 0, 1, 0},
       "Invalid 2-byte UTF-8 character."},
      {"StrayContinuationByte", "\x80", utf8Setting(), {{2, "?"}}, {1, 0, 1, 0}, "Invalid 1-byte UTF-8 character."},
      {"EncodedSurrogate", "\xED\xA0\x80", utf8Setting(), {{2, "???"}}, {3, 0, 1, 0},
       "Invalid 3-byte UTF-8 character."},
      {"CharacterOutsideBmp", "\xF0\x9F\x98\x80", utf8Setting(), {{2, "\xF0\x9F\x98\x80"}}, {4, 1, 1, 0}, ""},
      {"UnfinishedSequenceAtEndDropped", "ab\xE2\x82", utf8Setting(), {{2, "ab"}}, {4, 2, 1, 0}, ""},
      {"TruncatedSequenceSwallowsLineFeed", "\xE2\nx\ny", utf8Setting(), {{0, "???"}, {2, "y"}}, {5, 2, 2, 0},
       "Invalid 3-byte UTF-8 character."},
      {"CustomDecodeErrorReplacement", "a\x80", customReplacement, {{2, "a<?>"}}, {2, 1, 1, 0},
       "Invalid 1-byte UTF-8 character."},
      // Single-byte encodings.
      {"Cp1252UndefinedByte", "\x81", withEncoding(12), {{2, "?"}}, {1, 0, 1, 0},
       "Could not init single-byte character [-127]."},
      {"Cp1252Characters", "caf\xE9 \x80", withEncoding(12), {{2, "caf\xC3\xA9 \xE2\x82\xAC"}}, {6, 6, 1, 0}, ""},
      {"MacRomanCharacters", "\x80\x8E", withEncoding(30), {{2, "\xC3\x84\xC3\xA9"}}, {2, 2, 1, 0}, ""},
      {"AsciiHighByteWithoutMessage", "a\x80", withEncoding(1), {{2, "a?"}}, {2, 1, 1, 0}, ""},
      {"UnknownEncodingDecodesNothing", "ab", withEncoding(5), {{2, "??"}}, {2, 0, 1, 0},
       "Could not init single-byte character [97].Could not init single-byte character [98]."},
      // Replacement rules act while decoding.
      {"ControlsRemovedAccentReplaced", "a\tb\xC3\xA9", withRules({{1, ""}, {"\xC3\xA9", "e"}}), {{2, "abe"}},
       {5, 4, 1, 0}, ""},
      {"ColumnSeparatorShieldsControls", "a\tb", withRules({{1, ""}}, "\n", "\t"), {{2, "a\tb"}}, {3, 3, 1, 0}, ""},
      {"OutsideBmpReplaced", "x\xF0\x9F\x98\x80y", withRules({{2, "?"}}), {{2, "x?y"}}, {6, 3, 1, 0}, ""},
      {"RuleRemovingCarriageReturnMovesLineEnds", "a\r\nb", withRules({{"\r", ""}}, "\r\n"), {{2, "a\nb"}},
       {4, 4, 1, 0}, ""},
      {"RuleProducingQuoteOpensQuote", "x,\n,x\nz", withRules({{"x", "\""}}, "\n", "", "\""),
       {{0, "\",\n,\""}, {2, "z"}}, {7, 7, 2, 0}, ""},
  };
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ExactCase. Without it a failure would dump the whole parameter, inputs of 40000 letters
// included.
void PrintTo(const ExactCase& c, std::ostream* out) { *out << c.name; }

class LineReaderExact : public ::testing::TestWithParam<ExactCase> {};

TEST_P(LineReaderExact, GivesExactCallsCountersAndMessages) {
  const ExactCase& c = GetParam();
  // Size 0 reads an ordinary file in the reader's full blocks. Size 1 splits each multi-byte
  // character and each two-character separator across reads, so state kept between reads must give
  // the same result.
  for (std::size_t chunk : {std::size_t{0}, std::size_t{1}}) {
    SCOPED_TRACE(chunk == 0 ? "whole blocks" : "one byte per read");
    const ReadResult r = readBytes(c.bytes, c.setting, chunk);
    EXPECT_EQ(r.calls, c.calls);
    // The counters are compared one at a time so that a failure names the one that differs.
    EXPECT_EQ(r.counters.bytesRead, c.counters.bytesRead);
    EXPECT_EQ(r.counters.charactersDecoded, c.counters.charactersDecoded);
    EXPECT_EQ(r.counters.linesRead, c.counters.linesRead);
    EXPECT_EQ(r.counters.maxLengthLinesRead, c.counters.maxLengthLinesRead);
    EXPECT_EQ(r.messages, c.messages);
  }
}

// The case names become parts of test names, so they must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, LineReaderExact, ::testing::ValuesIn(exactCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Fixture files. ----

TEST(LineReaderFixtures, DamagedUtf8FileKeepsItsGoodLines) {
  const std::string bytes = testing::readWholeFile(QUARLO_FIXTURES "/reader/utf8-damaged.csv");
  const ReadResult r = readBytes(bytes, utf8Setting("\n", "\""));
  const std::vector<ReadCall> expected = {
      {0, "id,text"}, {0, "1,ok \xC3\xA9"}, {0, "2,??x"}, {0, "3,???"}, {0, "4,???"},
      {0, "5,\"\xF0\x9F\x98\x80\n\""}, {2, "6,"}};
  EXPECT_EQ(r.calls, expected);
  EXPECT_EQ(r.messages,
            "Invalid 2-byte UTF-8 character.Invalid 3-byte UTF-8 character."
            "Invalid 1-byte UTF-8 character.Invalid 2-byte UTF-8 character.");
  // Six lines ended by a separator and the last text "6,", which ends with the input.
  EXPECT_EQ(r.counters.linesRead, 7);
}

TEST(LineReaderFixtures, Cp1252FileWithCrLf) {
  const std::string bytes = testing::readWholeFile(QUARLO_FIXTURES "/reader/cp1252-crlf.csv");
  ReadSetting s = withEncoding(12, "\r\n");
  s.quote = "\"";
  const ReadResult r = readBytes(bytes, s);
  // The "?" in "na?ve" stands for the byte 0x81, which CP1252 leaves undefined and which the
  // message below prints as -127. The comma in "1,5" and the quotes stay, as the reader splits
  // lines and not fields.
  const std::vector<ReadCall> expected = {
      {0, "name,price"}, {0, "\"Caf\xC3\xA9 Cr\xC3\xA8me\",3\xE2\x82\xAC"}, {0, "na?ve,\"1,5\""}, {2, ""}};
  EXPECT_EQ(r.calls, expected);
  EXPECT_EQ(r.messages, "Could not init single-byte character [-127].");
}

// ---- Every read size gives the reference's results. ----

struct PathCase {
  // There is no expected result here, unlike in ExactCase: the tests get it from referenceRead
  // with the same bytes and setting.
  const char* name;
  std::string bytes;
  ReadSetting setting;
};

// CSV-like text with every kind of character the scanner treats differently.
std::string mixedText(std::size_t approximateSize, bool damaged) {
  // The comma is listed twice so that it comes up twice as often. Lone CR and "|" stand beside
  // "\r\n" and "||" so that separators of two characters are often begun and not completed.
  static const char* const kPieces[] = {
      "plain", "text", ",", ",", "\"", "\"\"", "\n", "\r\n", "\r", "\t", "caf\xC3\xA9", "\xE6\x9D\xB1\xE4\xBA\xAC",
      "\xF0\x9F\x98\x80", "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD", " ", "x", "<br>", "|", "||", "\xC2\xB6", "\x01",
      "\x7F"};
  // Sequences cut short, a stray continuation byte, an encoded surrogate, overlong forms, values
  // above U+10FFFF and bytes that UTF-8 never uses. A sequence cut short also draws in whatever
  // piece comes next, which may be a quote or a line feed.
  static const char* const kDamage[] = {"\xC3",         "\x80",         "\xED\xA0\x80",     "\xF0\x9F\x98",
                                        "\xFF",         "\xC0\xAF",     "\xE0\x80\xAF",     "\xF0\x8F\xBF\xBF",
                                        "\xF4\x90\x80\x80", "\xF5\x80", "\xE0\xA0"};
  // The seed is fixed and the engine's numbers are laid down by the C++ standard, so the same
  // arguments give the same text on each run and a failing call can be found again.
  std::mt19937 random(20180816);
  std::string out;
  while (out.size() < approximateSize) {
    // About one piece in 40 is damaged. When damaged is false the first operand ends the test and
    // no number is drawn, so the two kinds of text differ throughout and not just in the damaged
    // places.
    if (damaged && random() % 40 == 0) out += kDamage[random() % std::size(kDamage)];
    else out += kPieces[random() % std::size(kPieces)];
    // A run has at most 16999 letters, so some pass the limit of 16384 by themselves, and others
    // do so with the text around them. The result may therefore be longer than approximateSize.
    if (random() % 500 == 0) out += std::string(random() % 17000, 'L');  // lines near the limit
  }
  return out;
}

// Lines that end right around the limit, with every separator shape at the cut.
std::string nearLimitLines(std::string_view separator) {
  std::string out;
  // These are 16382 to 16385, and 32767, one short of two full pieces.
  for (std::size_t length : {kLimit - 2, kLimit - 1, kLimit, kLimit + 1, 2 * kLimit - 1}) {
    out += std::string(length, 'a') + std::string(separator);
    // The two-byte character is the last one before the separator, so bytes and characters differ
    // exactly where the cut is decided. The next line does the same with a four-byte character.
    out += std::string(length - 1, 'b') + "\xC3\xA9" + std::string(separator);
    out += std::string(length - 1, 'c') + "\xF0\x9F\x98\x80" + std::string(separator);
    // The separator without its last character, then z: "\r\n" gives "\rz" and "<br>" gives
    // "<brz", a separator that starts near the cut and fails. With those separators the closing
    // line feed ends nothing, and the text runs on into the next length's lines. For "\n" nothing
    // is left of the separator, and the line is just one longer.
    out += std::string(length, 'd') + std::string(separator.substr(0, separator.size() - 1)) + "z\n";
  }
  return out;
}

// Lines of bytes 0x80 and up (defined and undefined) ending right around the limit.
std::string highNearLimitLines() {
  std::string out;
  for (std::size_t length : {kLimit - 2, kLimit - 1, kLimit, kLimit + 1, 2 * kLimit - 1}) {
    // In CP1252 the byte 0x80 is a character of three UTF-8 bytes, 0xE9 and 0xFF are characters of
    // two, and 0x81 is undefined and gets replaced. Mac Roman defines all four.
    for (const char high : {'\xE9', '\x80', '\x81', '\xFF'}) {
      out += std::string(length - 1, 'a') + high + "\r\n";
      // A line made of high bytes alone: the decoded text takes two or three times as many bytes
      // as the input, so a limit measured on the wrong one would cut elsewhere.
      out += std::string(length, high) + "\r\n";
      // The high byte between CR and LF breaks the separator, so under "\r\n" the line goes on
      // into the next one.
      out += std::string(length - 1, high) + "\r" + high + "\n";
    }
  }
  return out;
}

// Single-byte text whose every kind of byte (ASCII, two- and three-byte characters,
// undefined bytes, quotes, CR, LF, NUL) falls on every offset of a 64-byte block, and runs
// of each as long as a block or two.
std::string highAtEveryOffset() {
  static const char* const kRuns[] = {"\xE9", "\x80\x99", "\x81", "\"", "\r", "\r\n", "\xFF\xE0\xC5", "\x9D\x8D"};
  std::string out;
  // 130 offsets go through two blocks of 64 and a little more, so a run also starts just before,
  // on and after a block boundary.
  for (std::size_t offset = 0; offset < 130; ++offset) {
    const std::string run = kRuns[offset % std::size(kRuns)];
    // The a's push the run to its offset, and the repeat count of up to 69 makes even a one-byte
    // run longer than a block. Each fifth line ends in a bare LF, which ends the line under "\n"
    // but is text under "\r\n".
    out += std::string(offset, 'a') + run + std::string(offset % 7, 'b') + std::string(offset % 3, '\0') +
           repeated(run, offset % 70) + (offset % 5 == 0 ? "\n" : "\r\n");
    // High bytes and ASCII in close turns, so that neither forms a long run. At offset 0 this is
    // an empty line.
    out += repeated("\xE9t\xE9", offset) + "\n";
  }
  return out;
}

std::vector<PathCase> pathCases() {
  std::string allBytes;
  for (int b = 0; b < 256; ++b) allBytes += static_cast<char>(b);
  // Read with "\n", the s line and its CR make 16383 + 1 = 16384 units, a full piece with the
  // separator right behind it. Read with "\r\n", the line already starts with the 256 bytes
  // before, so the cut falls inside the run of s.
  const std::string singleBytes = repeated(allBytes + "\n" + std::string(kLimit - 1, 's') + "\r\n", 3);
  ReadSetting longReplacement = utf8Setting("||");
  // Five characters per bad byte, so replacements can carry a piece over the limit, while the
  // text's single "|" pieces look like the start of the separator "||".
  longReplacement.decodeErrorReplacement = "<bad>";
  ReadSetting csv = utf8Setting("\n", "\"");
  csv.columnSeparator = ",";
  // Mostly ASCII with bytes 0x80-0xFF (undefined ones too) everywhere, at block boundaries
  // and at the cut, read as Windows CP1252 through quotes, CR LF, rules and the piece limit.
  ReadSetting cp1252Csv = withEncoding(12, "\r\n");
  cp1252Csv.quote = "\"";
  cp1252Csv.columnSeparator = ",";
  // Rules run in order, so x becomes é after the rule for é has had its turn, and it stays é. One
  // input byte can thus give one, two or three output bytes, or none where a control character is
  // removed.
  ReadSetting cp1252Rules =
      withRules({{"\xC3\xA9", "e"}, {"\xE2\x82\xAC", "EUR"}, {"x", "\xC3\xA9"}, {1, ""}}, "\n", ",", "\"");
  cp1252Rules.encoding = 12;
  // The replacement is the same text as the line separator, so an undefined byte puts a line feed
  // into the decoded text, and reader and reference must agree on what it does to the line.
  cp1252Rules.decodeErrorReplacement = "\n";
  const std::string highNearLimit = highNearLimitLines();
  // In RulesEverywhere the text rule for CR removes each one although it is part of the separator,
  // so no CR LF is left to end a line. In RulesNearLimit the a's vanish and each b doubles, so
  // 8192 b's already fill a piece.
  return {
      {"Cp1252MixedQuoted", mixedText(120000, true), cp1252Csv},
      {"Cp1252MixedRules", mixedText(80000, true), cp1252Rules},
      {"Cp1252HighNearLimit", highNearLimit, withEncoding(12, "\r\n")},
      {"MacRomanHighNearLimit", highNearLimit, withEncoding(30, "\r\n")},
      {"MixedLf", mixedText(120000, false), utf8Setting()},
      {"MixedCrLfQuoted", mixedText(120000, false), utf8Setting("\r\n", "\"")},
      {"DamagedQuoted", mixedText(120000, true), csv},
      {"DamagedLongReplacement", mixedText(60000, true), longReplacement},
      {"MultiCharacterSeparator", mixedText(60000, false), utf8Setting("<br>")},
      {"NonAsciiSeparatorAndQuote", mixedText(60000, false), utf8Setting("\xC2\xB6", "\xE6\x9D\xB1")},
      {"NoSeparator", mixedText(60000, true), utf8Setting("")},
      {"NearLimitLf", nearLimitLines("\n"), utf8Setting()},
      {"NearLimitCrLf", nearLimitLines("\r\n"), utf8Setting("\r\n")},
      {"NearLimitLongSeparator", nearLimitLines("<br>"), utf8Setting("<br>")},
      {"RulesEverywhere",
       mixedText(80000, true),
       withRules({{1, ""}, {2, "[E]"}, {"x", "\""}, {"\xC3\xA9", "e"}, {"|", "||"}, {"\r", ""}}, "\r\n", ",", "\"")},
      {"RulesNearLimit", nearLimitLines("\r\n"), withRules({{"a", ""}, {"b", "bb"}, {"\r", "\r"}}, "\r\n")},
      {"Cp1252", singleBytes, withEncoding(12, "\r\n")},
      {"MacRoman", singleBytes, withEncoding(30)},
      {"Ascii", singleBytes, withEncoding(1, "\r\n")},
      {"UnknownEncoding", allBytes + "\n" + allBytes, withEncoding(7)},
  };
}

void PrintTo(const PathCase& c, std::ostream* out) { *out << c.name; }

class LineReaderPaths : public ::testing::TestWithParam<PathCase> {};

TEST_P(LineReaderPaths, EveryReadSizeMatchesTheReference) {
  const PathCase& c = GetParam();
  // Worked out once per case, as the reference takes all the bytes at once and knows no read
  // sizes.
  const ReadResult expected = referenceRead(c.bytes, c.setting);
  // 4097 is 64 * 64 + 1, so each read starts one byte further into a 64-byte block than the one
  // before. 16383 is one less than the piece limit, which puts read boundaries close to the cuts.
  for (std::size_t chunk : {std::size_t{0}, std::size_t{1}, std::size_t{5}, std::size_t{4097}, std::size_t{16383}}) {
    // Reads of one byte put a boundary everywhere; on the long inputs reads of five do that
    // relative to the cut at a fifth of the cost.
    if (chunk == 1 && c.bytes.size() > 150000) continue;
    SCOPED_TRACE("read size " + std::to_string(chunk));
    const ReadResult r = readBytes(c.bytes, c.setting, chunk);
    // This must stop the test on a difference, because the loop below indexes both lists with the
    // same i.
    ASSERT_EQ(r.calls.size(), expected.calls.size());
    for (std::size_t i = 0; i < r.calls.size(); ++i) {
      // Stops at the first differing call: after one wrong line end the later calls would mostly
      // differ too, with texts of up to a whole piece each.
      ASSERT_EQ(r.calls[i], expected.calls[i]) << "call " << i;
    }
    EXPECT_EQ(r.counters.bytesRead, expected.counters.bytesRead);
    EXPECT_EQ(r.counters.charactersDecoded, expected.counters.charactersDecoded);
    EXPECT_EQ(r.counters.linesRead, expected.counters.linesRead);
    EXPECT_EQ(r.counters.maxLengthLinesRead, expected.counters.maxLengthLinesRead);
    EXPECT_EQ(r.messages, expected.messages);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, LineReaderPaths, ::testing::ValuesIn(pathCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- A reader made once. ----

// Inputs with the settings that send them down each of the reader's ways: whole certain
// lines, the 64-byte block scan, plain runs with rules, multi-byte runs with a two-byte
// separator, the per-character path of non-ASCII separators, the table runs of single-byte
// encodings with and without rules, and cuts at the piece limit.
std::vector<PathCase> madeOnceCases() {
  ReadSetting csv = utf8Setting("\n", "\"");
  csv.columnSeparator = ",";
  ReadSetting cp1252 = withEncoding(12, "\r\n");
  cp1252.quote = "\"";
  // The same bytes as for the CR LF setting, but here a CR before the line feed stays in the
  // line's text.
  ReadSetting cp1252Lf = withEncoding(12);
  cp1252Lf.quote = "\"";
  // Rules that select an ASCII byte, a two- and a three-byte character and the controls.
  ReadSetting cp1252Rules = withRules({{"\xC3\xA9", "e"}, {"\xE2\x82\xAC", "EUR"}, {"b", "\xC3\xA9"}, {1, ""}},
                                      "\n", ",", "\"");
  cp1252Rules.encoding = 12;
  // One input byte becomes the separator's first two UTF-8 bytes, so matching has to work on
  // decoded characters. highAtEveryOffset provides it: at offset 8 the line ends in eight bytes
  // 0xE9 and CR LF, and the last 0xE9 belongs to the separator.
  ReadSetting macRomanLongSeparator = withEncoding(30, "\xC3\x88\r\n");  // the byte 0xE9, CR, LF
  macRomanLongSeparator.quote = "\"";
  return {
      {"Cp1252EveryOffset", highAtEveryOffset(), cp1252},
      {"Cp1252EveryOffsetLf", highAtEveryOffset(), cp1252Lf},
      {"Cp1252EveryOffsetRules", highAtEveryOffset(), cp1252Rules},
      {"MacRomanEveryOffset", highAtEveryOffset(), macRomanLongSeparator},
      {"Cp1252NearLimit", highNearLimitLines(), cp1252},
      {"Cp1252MixedRules", mixedText(40000, true), cp1252Rules},
      {"QuotedLinesFixture", testing::readWholeFile(QUARLO_FIXTURES "/reader/quoted-lines.csv"), csv},
      {"DamagedFixture", testing::readWholeFile(QUARLO_FIXTURES "/reader/utf8-damaged.csv"), csv},
      {"Cp1252Fixture", testing::readWholeFile(QUARLO_FIXTURES "/reader/cp1252-crlf.csv"), cp1252},
      {"MixedCertain", mixedText(70000, false), csv},
      {"MixedDamagedNoQuote", mixedText(70000, true), utf8Setting()},
      {"MixedCrLf", mixedText(70000, false), utf8Setting("\r\n", "\"")},
      {"MixedRules", mixedText(70000, true), withRules({{1, ""}, {2, "[E]"}, {"\xC3\xA9", "e"}}, "\n", ",", "\"")},
      {"MixedNonAsciiSeparator", mixedText(40000, false), utf8Setting("\xC2\xB6", "\"")},
      {"MixedMacRoman", mixedText(40000, true), withEncoding(30)},
      {"NearLimit", nearLimitLines("\n"), csv},
  };
}

// The certain lines are found with the UTF-8 check of every scan width.
class LineReaderMadeOnce : public testing::EveryWidth<> {};

TEST_P(LineReaderMadeOnce, ReadsAsThePerCallReaderAndTheReference) {
  for (const PathCase& c : madeOnceCases()) {
    SCOPED_TRACE(c.name);
    // The reference is the yardstick for all four ways of reading, so a mistake shared by the
    // per-call reader and the reader made once still shows.
    const ReadResult expected = referenceRead(c.bytes, c.setting);
    // Declared before the reader that uses its descriptor, and so destroyed after it: ByteSource
    // closes the descriptor when it goes.
    testing::ByteSource file(c.bytes, 0);
    LineReader fromFile(testing::settingsOf(c.setting), file.fd());
    LineReader fromMemory(testing::settingsOf(c.setting), c.bytes);
    testing::ByteSource oddReads(c.bytes, 4097);  // blocks cut at every offset in turn
    LineReader fromOddReads(testing::settingsOf(c.setting), oddReads.fd());
    // All four inputs are read to their end here, before anything is compared. Each reader made
    // once serves for a single pass, as it cannot go back to the start.
    const std::pair<const char*, ReadResult> reads[] = {{"per call", readBytes(c.bytes, c.setting)},
                                                        {"made once, file", testing::readAll(fromFile)},
                                                        {"made once, memory", testing::readAll(fromMemory)},
                                                        {"made once, reads of 4097", testing::readAll(fromOddReads)}};
    for (const auto& [how, r] : reads) {
      SCOPED_TRACE(how);
      ASSERT_EQ(r.calls.size(), expected.calls.size());
      for (std::size_t i = 0; i < r.calls.size(); ++i) ASSERT_EQ(r.calls[i], expected.calls[i]) << "call " << i;
      EXPECT_EQ(r.counters, expected.counters);
      EXPECT_EQ(r.messages, expected.messages);
    }
  }
}

// Where the reader says it knows a line's clusters, the line holds no NUL and that many
// clusters, whatever way it was read.
TEST_P(LineReaderMadeOnce, KnowsOnlyTrueClusterCounts) {
  std::int64_t known = 0;
  for (const PathCase& c : madeOnceCases()) {
    SCOPED_TRACE(c.name);
    LineReader reader(testing::settingsOf(c.setting), c.bytes);
    ReadCounters counters;
    std::string line;
    // Starting from kReadLine makes the body run for the final call too, so the text after the
    // last separator is checked like the others.
    for (std::int32_t status = kReadLine; status == kReadLine;) {
      line.clear();
      status = reader.read(line, counters);
      const std::int64_t characters = reader.lastLineOrdinaryCharacters();
      // A negative number means that the count is not known, which is allowed for any line; what
      // must not happen is a wrong count.
      if (characters < 0) continue;
      ++known;
      ASSERT_EQ(line.find('\0'), std::string::npos) << line;
      ASSERT_EQ(characters, static_cast<std::int64_t>(graphemes::countClusters(line))) << line;
    }
  }
  // Without this the test would pass for a reader that answers "not known" each time, since such
  // lines skip both checks.
  EXPECT_GT(known, 1000);  // the table runs know most lines of these single-byte inputs
}

INSTANTIATE_TEST_SUITE_P(Widths, LineReaderMadeOnce, testing::everyWidth(), testing::widthName);

// ---- What the reader knows of a line's clusters. ----

struct OrdinaryCase {
  const char* name;
  std::string bytes;
  ReadSetting setting;
  // -1 stands for "not known". There is one entry per call, the one that meets the end included,
  // so an input ending in a separator has a last -1 for its empty text.
  std::vector<std::int64_t> characters;  // lastLineOrdinaryCharacters() after each call
};

TEST(LineReader, KnowsTheClustersOfLinesDecodedByTheTable) {
  ReadSetting quoted = withEncoding(12);
  quoted.quote = "\"";
  // Only the first rule meets a character of its input, on the line "caf\xE9", whose count is then
  // not known. The line "ab" is touched by neither rule and keeps its count of 2.
  ReadSetting accentRule = withRules({{"\xC3\xA9", "e"}, {"z", "y"}});
  accentRule.encoding = 12;
  // For example, "caf\xE9 \x80" is six characters and six clusters, though nine bytes of UTF-8. CR
  // LF is one cluster of two characters, so a quoted line holding it has no known count, while a
  // lone CR counts as one: "a\xE9\r" gives 3.
  const OrdinaryCase cases[] = {
      {"Cp1252CrLf", "caf\xE9 \x80\r\nna\xEFve\r\n", withEncoding(12, "\r\n"), {6, 5, -1}},
      {"MacRoman", "\x8E\x8F\nx", withEncoding(30), {2, 1}},
      {"CrEndingTheLineIsACluster", "a\xE9\r\nb\r", withEncoding(12), {3, 2}},
      {"CrLfInsideQuotesJoin", "\"a\r\nb\"\n\"\r\"\n", quoted, {-1, 3, -1}},
      {"NulIsLeftOutOfUtf8", std::string("a\0b\nc", 5), withEncoding(12), {-1, 1}},
      {"UndefinedByteIsReplaced", "a\x81\nb", withEncoding(12), {-1, 1}},
      {"RuleSelectsACharacter", "caf\xE9\nab\n", accentRule, {-1, 2, -1}},
      {"Utf8IsNotFromATable", "abc\nd", utf8Setting(), {-1, -1}},
      {"AsciiHighByteIsReplaced", "ab\n\xE9", withEncoding(1), {2, -1}},
  };
  for (const OrdinaryCase& c : cases) {
    SCOPED_TRACE(c.name);
    LineReader reader(testing::settingsOf(c.setting), c.bytes);
    ReadCounters counters;
    std::string line;
    std::vector<std::int64_t> characters;
    for (std::int32_t status = kReadLine; status == kReadLine;) {
      line.clear();
      status = reader.read(line, counters);
      characters.push_back(reader.lastLineOrdinaryCharacters());
    }
    EXPECT_EQ(characters, c.characters);
  }
}

// ---- Counters, failures, the byte supply. ----

TEST(LineReader, CountersAreOnlyAddedTo) {
  testing::ByteSource source("ab\nc", 0);
  FieldsAndLinesParser parser;
  // Four different starting values, so that a counter that is reset or mixed up with another
  // shows. The input adds 4 bytes, 4 characters and 2 lines, and no piece of maximum length, which
  // leaves the 40 as it was.
  ReadCounters counters{10, 20, 30, 40};
  std::string line;
  EXPECT_EQ(parser.readLineFrom(source.fd(), 4, "", "\n", "", line, nullptr, std::nullopt, counters, nullptr),
            kReadLine);
  EXPECT_EQ(line, "ab");
  line.clear();
  EXPECT_EQ(parser.readLineFrom(source.fd(), 4, "", "\n", "", line, nullptr, std::nullopt, counters, nullptr),
            kReadEndOfFile);
  EXPECT_EQ(line, "c");
  EXPECT_EQ(counters.bytesRead, 14);
  EXPECT_EQ(counters.charactersDecoded, 24);
  EXPECT_EQ(counters.linesRead, 32);
  EXPECT_EQ(counters.maxLengthLinesRead, 40);
}

// A call may change the separator and quote of the next; nothing found for the old ones (the
// reader looks at the input a block at a time) may decide the new call's line.
TEST(LineReader, EachCallReadsWithItsOwnSeparatorAndQuote) {
  // The z's keep more than 64 bytes ahead at each of the three calls (125, 119 and 112), enough
  // for a whole block to be looked at in advance.
  testing::ByteSource source("first\nsecond;\"part\nx;y\";\n" + std::string(100, 'z'), 0);
  FieldsAndLinesParser parser;
  ReadCounters counters;
  std::string line;
  ASSERT_EQ(parser.readLineFrom(source.fd(), 4, "", "\n", "", line, nullptr, std::nullopt, counters, nullptr),
            kReadLine);
  EXPECT_EQ(line, "first");
  line.clear();
  ASSERT_EQ(parser.readLineFrom(source.fd(), 4, "", ";", "", line, nullptr, std::nullopt, counters, nullptr),
            kReadLine);
  EXPECT_EQ(line, "second");
  line.clear();
  // The quote is new in this call, which starts right at the opening one. The line feed and the
  // first semicolon are inside quotes now, so the line ends at the semicolon after the closing
  // quote.
  ASSERT_EQ(parser.readLineFrom(source.fd(), 4, "\"", ";", "", line, nullptr, std::nullopt, counters, nullptr),
            kReadLine);
  EXPECT_EQ(line, "\"part\nx;y\"");
}

TEST(LineReader, ReadFailureNamesTheErrorAndAppendsNoText) {
  // A directory can be opened for reading, but read() on it fails with EISDIR, which gives a real
  // read error without special hardware or timing.
  const int fd = ::open(QUARLO_FIXTURES "/reader", O_RDONLY | O_DIRECTORY);
  ASSERT_GE(fd, 0);
  FieldsAndLinesParser parser;
  ReadCounters counters;
  // The target starts with text so that the check below can tell "left alone" from "cleared".
  std::string line = "kept", messages;
  EXPECT_EQ(parser.readLineFrom(fd, 4, "", "\n", "", line, nullptr, std::nullopt, counters, &messages), kReadFailed);
  ::close(fd);
  EXPECT_EQ(line, "kept");
  EXPECT_EQ(messages, "Error reading file: " + std::to_string(EISDIR));
}

// Given bytes in memory (a part of a file read on another thread), a reader ends as at the end
// of a file with those bytes, or, with a failure, as when reading the file failed after them.
TEST(LineReader, MemoryEndsAsAFileOrAFailedRead) {
  // 0 stands for a normal end of the input, anything else for the error number of the failed read.
  for (const int failure : {0, EIO}) {
    SCOPED_TRACE(failure);
    LineReader reader({encoding::UTF8, "", "\n", "", {}, "?"}, "a\nb", failure);
    ReadCounters counters;
    std::string line, messages;
    ASSERT_EQ(reader.read(line, counters, &messages), kReadLine);
    EXPECT_EQ(line, "a");
    line.clear();
    const std::int32_t status = reader.read(line, counters, &messages);
    if (failure == 0) {
      EXPECT_EQ(status, kReadEndOfFile);
      EXPECT_EQ(line, "b");
      EXPECT_EQ(messages, "");
    } else {
      EXPECT_EQ(status, kReadFailed);
      EXPECT_EQ(errno, EIO);
      // The "b" is given up: after a failure nobody knows whether the line would have gone on. Its
      // byte still counts as read, hence the same 3 bytes in both rounds.
      EXPECT_EQ(line, "");
      EXPECT_EQ(messages, "Error reading file: " + std::to_string(EIO));
    }
    EXPECT_EQ(counters.bytesRead, 3);
  }
}

TEST(LineReader, ReadCharHandsOutBytesThenEnd) {
  // Includes a NUL and 0xFF, which must come out as data: the end is told by the return value and
  // not by a byte.
  testing::ByteSource source(std::string("a\0\xFF", 3), 0);
  FieldsAndLinesParser parser;
  unsigned char byte = 0;
  std::string seen;
  while (parser.readCharFrom(source.fd(), byte) == 1) seen += static_cast<char>(byte);
  EXPECT_EQ(seen, std::string("a\0\xFF", 3));
  // The loop has already met the end once; asking again must give 0 again.
  EXPECT_EQ(parser.readCharFrom(source.fd(), byte), 0);
  // A parser of its own, so that nothing kept from the first source can answer for the invalid
  // descriptor.
  FieldsAndLinesParser broken;
  EXPECT_EQ(broken.readCharFrom(-1, byte), -1);
}

// A 100 MB file without a separator (sparse, so it costs no disk) comes out in bounded pieces.
TEST(LineReader, HundredMegabyteLineInPieces) {
  testing::ScratchFolder folder;
  const auto path = folder / "huge";
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(fd, 0);
  constexpr off_t kSize = 100 * 1024 * 1024;
  // Growing the file this way fills it with NUL bytes when read and leaves the file position at 0,
  // so reading starts at the beginning.
  ASSERT_EQ(::ftruncate(fd, kSize), 0);
  FieldsAndLinesParser parser;
  ReadCounters counters;
  std::string line;
  std::int64_t pieces = 0, total = 0;
  std::int32_t status = kReadLine;
  while (status == kReadLine) {
    line.clear();
    status = parser.readLineFrom(fd, 4, "\"", "\n", ",", line, nullptr, std::nullopt, counters, nullptr);
    if (status == kReadLine) {
      ++pieces;
      EXPECT_EQ(line.size(), kLimit);
    }
    // The last call's text is added as well, so bytes handed out together with the end would not
    // go unnoticed.
    total += static_cast<std::int64_t>(line.size());
  }
  ::close(fd);
  EXPECT_EQ(status, kReadEndOfFile);
  EXPECT_EQ(total, kSize);
  // The size is a multiple of the limit: 104857600 / 16384 = 6400 pieces, with nothing left over
  // for the final call.
  EXPECT_EQ(pieces, kSize / static_cast<off_t>(kLimit));
  EXPECT_EQ(counters.maxLengthLinesRead, pieces);
  EXPECT_EQ(counters.bytesRead, kSize);
}

// ---- Names and rules. ----

TEST(LineReader, EncodingNames) {
  const std::pair<std::int64_t, const char*> cases[] = {
      {1, "ASCII"}, {4, "UTF-8"}, {12, "Windows CP1252"}, {30, "Mac Roman"}, {5, "(Unknown)"}, {-1, "(Unknown)"}};
  for (const auto& [code, name] : cases) EXPECT_EQ(FieldsAndLinesParser::stringForEncoding(code), name) << code;
}

struct RuleCase {
  const char* name;
  CharacterReplacementRules rules;
  std::string character, quote, lineSeparator, columnSeparator, expected;
};

TEST(LineReader, CharacterStringAppliesRulesInOrder) {
  const CharacterReplacementRules tabAndAccent = {{1, ""}, {"\xC3\xA9", "e"}};
  // A class rule is held back when the current result occurs in the quote or a separator, so CR is
  // kept under "\r\n"; text rules are not held back. The result changes from rule to rule: \x01
  // turned into "," is then shielded by the column separator ",". An empty result counts as
  // contained in any separator that is not empty, so {1, "Z"} acts on it only when there are none.
  const RuleCase cases[] = {
      {"TabRemoved", tabAndAccent, "\t", "", "\n", "", ""},
      {"AccentReplaced", tabAndAccent, "\xC3\xA9", "", "\n", "", "e"},
      {"OtherKept", tabAndAccent, "a", "", "\n", "", "a"},
      {"ColumnSeparatorShields", tabAndAccent, "\t", "", "\n", "\t", "\t"},
      {"QuoteShields", tabAndAccent, "\t", "\t\"", "", "", "\t"},
      {"LineSeparatorShieldsCr", tabAndAccent, "\r", "", "\r\n", "", "\r"},
      {"DeleteIsControl", tabAndAccent, "\x7F", "", "", "", ""},
      {"OutsideBmp", {{2, "?"}}, "\xF0\x9F\x98\x80", "", "", "", "?"},
      {"BmpNotOutside", {{2, "?"}}, "\xE2\x82\xAC", "", "", "", "\xE2\x82\xAC"},
      {"OtherClassNeverApplies", {{3, "x"}}, "\x01", "", "", "", "\x01"},
      {"TextRulesChain", {{"a", "b"}, {"b", "c"}}, "a", "", "", "", "c"},
      {"ClassShieldUsesCurrentResult", {{1, ","}, {1, "Z"}}, "\x01", "", "", ",", ","},
      {"EmptyResultShieldedBySeparator", {{1, ""}, {1, "Z"}}, "\x01", "", "\n", "", ""},
      {"EmptyResultWithoutSeparators", {{1, ""}, {1, "Z"}}, "\x01", "", "", "", "Z"},
  };
  for (const RuleCase& c : cases) {
    EXPECT_EQ(FieldsAndLinesParser::characterString(c.character, &c.rules, c.quote, c.lineSeparator,
                                                    c.columnSeparator),
              c.expected)
        << c.name;
  }
  // A null rule pointer means no rules, and the character comes back unchanged.
  EXPECT_EQ(FieldsAndLinesParser::characterString("\t", nullptr, "", "", ""), "\t");
}

}  // namespace
}  // namespace quarlo
