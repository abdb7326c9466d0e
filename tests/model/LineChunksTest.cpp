// The run of a big file cuts it at line ends certainLines is sure of, and reads each piece with
// a reader of its own. A cut is right only where a reader that read everything before ends a
// line and starts the next one fresh; random texts with quotes, line feeds inside quotes,
// multi-byte characters, ill-formed bytes and lines around the piece limit check that every
// cut is such a place, and that none is missed in texts where all is certain.
#include "model/LineChunks.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/EveryWidth.h"
#include "support/ReferenceReader.h"
#include "model/Encodings.h"
#include "model/LineReader.h"
#include "model/Utf8.h"

namespace quarlo {
namespace {

// The lines a fresh reader gives for `bytes` that are the bytes themselves followed by the
// separator, from the first on: where each ends, as the reference reader (which shares nothing
// with the fast paths) reads them.
std::vector<std::size_t> endsOfWholeLines(const std::string& bytes, std::string_view quote,
                                          std::vector<std::string>& texts) {
  testing::ReadSetting setting;
  setting.quote = quote;
  setting.columnSeparator = ",";
  std::vector<std::size_t> ends;
  std::size_t at = 0;
  for (const testing::ReadCall& call : testing::referenceRead(bytes, setting).calls) {
    const std::size_t end = at + call.text.size();
    if (call.status != kReadLine || end >= bytes.size() || bytes.compare(at, call.text.size(), call.text) != 0 ||
        bytes[end] != '\n') {
      break;
    }
    ends.push_back(end);
    texts.push_back(call.text);
    at = end + 1;
  }
  return ends;
}

struct Made {
  std::string text;
  bool allCertain = true;  // nothing ill-formed, no line near the piece limit
};

Made randomText(std::mt19937& random) {
  static const char* const kPieces[] = {"abc", ",", "\"", "\"\"", "\n", "\r\n", "\"x\ny\"", "\xC3\xA9", "\xE5\x8C\x97",
                                        "\xF0\x9F\x9A\x80", "\xCC\x81", " ", "'"};
  Made made;
  const std::size_t pieces = 1 + random() % 400;
  for (std::size_t p = 0; p < pieces; ++p) {
    const unsigned r = random() % 1000;
    if (r < 6) {
      // A lead byte without its continuations: a reader takes what follows it, a quote or a
      // line feed too, into the bad sequence.
      static const char* const kIllFormed[] = {"\xC3(", "\xC3\"", "\xE5\x8C\n"};
      made.text += kIllFormed[r % 3];
      made.allCertain = false;
    } else if (r < 8) {
      made.text.append(LineReader::kMaxLinePieceUnits - 3 + random() % 6, 'z');
      made.allCertain = false;
    } else {
      made.text += kPieces[r % std::size(kPieces)];
    }
  }
  return made;
}

// The line ends are found, and UTF-8 checked, 64 bytes at a time where the processor has
// AVX-512 and 16 at a time otherwise: both are checked where the machine has the wider.
class CertainLinesWidths : public testing::EveryWidth<> {};

std::string repeatedLines(std::size_t count, const std::string& line) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) out += line;
  return out;
}

TEST_P(CertainLinesWidths, EveryCutIsWhereAWholeReadEndsALineAndNoneIsMissed) {
  std::mt19937 random(5);
  for (const std::string_view quote : {std::string_view("\""), std::string_view("'"), std::string_view()}) {
    for (int round = 0; round < 1500; ++round) {
      const Made made = randomText(random);
      std::vector<std::size_t> separators;
      std::vector<std::int64_t> characters;
      const CertainLines certain = certainLines(made.text, quote, '\n', &separators, &characters);
      std::vector<std::string> texts;
      const std::vector<std::size_t> whole = endsOfWholeLines(made.text, quote, texts);
      SCOPED_TRACE(::testing::Message() << "quote [" << quote << "] round " << round);
      ASSERT_EQ(static_cast<std::int64_t>(separators.size()), certain.lines);
      ASSERT_EQ(static_cast<std::int64_t>(characters.size()), certain.lines);
      ASSERT_LE(separators.size(), whole.size());
      ASSERT_EQ(certain.bytes, separators.empty() ? 0 : separators.back() + 1);
      for (std::size_t i = 0; i < separators.size(); ++i) {
        ASSERT_EQ(separators[i], whole[i]) << "line " << i;
        std::int64_t codePoints = 0;
        for (const char c : texts[i]) codePoints += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
        ASSERT_EQ(characters[i], codePoints + 1) << "line " << i;  // the separator is decoded too
      }
      // A reader starts fresh after the certain part: read alone, the rest gives the lines
      // the whole read gives after it.
      std::vector<std::string> restTexts;
      const std::vector<std::size_t> rest = endsOfWholeLines(made.text.substr(certain.bytes), quote, restTexts);
      for (std::size_t i = 0; i < rest.size() && separators.size() + i < whole.size(); ++i) {
        ASSERT_EQ(restTexts[i], texts[separators.size() + i]);
      }
      if (made.allCertain) {
        ASSERT_EQ(separators.size(), whole.size()) << "a certain line end was missed";
      }
    }
  }
}

// Every sequence of up to four bytes (the third and fourth from a few telling values), at every
// position of a block and across blocks: a line holding it is certain exactly when it is
// well-formed.
TEST_P(CertainLinesWidths, KnowWellFormedUtf8FromEveryOtherByteSequence) {
  std::vector<std::string> sequences;
  for (int a = 0; a < 256; ++a) {
    sequences.push_back(std::string(1, static_cast<char>(a)));
    for (int b = 0; b < 256; ++b) {
      const std::string two{static_cast<char>(a), static_cast<char>(b)};
      sequences.push_back(two);
      if (a < 0xE0) continue;
      for (const int c : {0x80, 0xBF, 0x41, 0xC3}) {
        sequences.push_back(two + static_cast<char>(c));
        if (a < 0xF0) continue;
        for (const int d : {0x80, 0xBF, 0x0A}) sequences.push_back(two + static_cast<char>(c) + static_cast<char>(d));
      }
    }
  }
  std::size_t shift = 0;
  for (const std::string& sequence : sequences) {
    if (sequence.find('\n') != std::string::npos) continue;
    const std::string text = "a\n" + std::string(shift++ % 80, 'x') + sequence + "\nb\n";
    const CertainLines certain = certainLines(text, "", '\n');
    ASSERT_EQ(certain.lines, testing::refWellFormedText(sequence) ? 3 : 1) << ::testing::PrintToString(sequence);
  }
}

INSTANTIATE_TEST_SUITE_P(Widths, CertainLinesWidths, testing::everyWidth(), testing::widthName);

// Told for plain settings only; and where the settings say yes, the lines certainLines finds
// are those a reader made with the same settings hands out, one by one from the start.
TEST(CertainLines, AreToldOnlyForPlainSettingsAndAreTheReadersLines) {
  const struct {
    std::int64_t encoding;
    const char* quote;
    const char* separator;
    bool rules;
    bool told;
  } cases[] = {
      {4, "\"", "\n", false, true},   {4, "", "\n", false, true},     {4, "'", ";", false, true},
      {12, "\"", "\n", false, true},  {30, "'", ";", false, true},    {1, "", "\n", false, true},
      {12, "\"", "\n", true, false},  {7, "\"", "\n", false, false},  {4, "\"", "\n", true, false},
      {4, "\"", "\r\n", false, false},
      {4, "\n", "\n", false, false},  {4, "\xC2\xB6", "\n", false, false}, {4, "\"", "\xC2\xB6", false, false},
  };
  const std::string text = "a,\"b\nc\";x\n'd\ne';y\n\xC3\xA9\t\xF0\x9F\x98\x80;\n;\n\"\"\n\x01'\"\n\"'\nend";
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.encoding << " [" << c.quote << "] [" << c.separator << "]");
    const LineReadSettings settings{
        c.encoding, c.quote, c.separator, ",", c.rules ? CharacterReplacementRules{{1, ""}} : CharacterReplacementRules{},
        "?"};
    EXPECT_EQ(hasCertainLines(settings), c.told);
    if (!c.told) continue;
    std::vector<std::size_t> ends;
    std::vector<std::int64_t> characters;
    const CertainLines certain =
        certainLines(text, settings.quote, settings.lineSeparator[0], &ends, &characters, settings.encoding);
    ASSERT_GE(certain.lines, 3);
    LineReader reader(settings, text);
    std::size_t start = 0;
    for (std::size_t i = 0; i < ends.size(); ++i) {
      std::string line;
      ReadCounters counters;
      ASSERT_EQ(reader.read(line, counters), kReadLine) << "line " << i;
      std::string decoded;
      for (const char byte : text.substr(start, ends[i] - start)) {
        if (c.encoding == encoding::UTF8) decoded += byte;
        else utf8::append(decoded, *encodings::decodeSingleByte(c.encoding, static_cast<unsigned char>(byte)));
      }
      EXPECT_EQ(line, decoded) << "line " << i;
      EXPECT_EQ(counters, countersOfCertainLine(ends[i] - start, characters[i])) << "line " << i;
      start = ends[i] + 1;
    }
  }
  EXPECT_FALSE(hasCertainLines({encoding::UTF8, std::string(1, '\0'), "\n", ",", {}, "?"}));
}

// The undefined bytes of a single-byte encoding are looked for a block at a time.
TEST_P(CertainLinesWidths, StopBeforeWhatTheyCannotBeSureOf) {
  const std::string longLine(LineReader::kMaxLinePieceUnits, 'z');
  const std::string lines = repeatedLines(70, "\xE9\n");
  const struct {
    const char* name;
    std::string text;
    std::size_t bytes;
    std::int64_t lines;
    std::int64_t encoding = encoding::UTF8;
  } cases[] = {
      {"a line feed inside quotes", "a,\"b\nc\"\nd\n", 10, 2},
      {"an open quote", "a\n\"b\nc\n", 2, 1},
      {"an ill-formed byte", "a\nb\xFF\nc\n", 2, 1},
      {"a sequence cut by the end", "a\nb\xE5\x8C", 2, 1},
      {"a line as long as a piece", "a\n" + longLine + "\nb\n", 2, 1},
      {"no line end", "abc", 0, 0},
      // Any byte 0x80 and up is a character of Mac Roman and of CP1252 but the five it leaves
      // undefined, whose replacement may be a quote or a line end; none is one of ASCII.
      {"bytes 0x80 and up in Mac Roman", "a\nb\x81\xFF\nc\n", 8, 3, encoding::MacRoman},
      {"defined bytes 0x80 and up in CP1252", "a\nb\x80\xFF\x8E\nc\n", 9, 3, encoding::WindowsCP1252},
      {"an undefined CP1252 byte", "a\nb\x9D\nc\n", 2, 1, encoding::WindowsCP1252},
      {"a byte 0x80 in ASCII", "a\nb\x80\nc\n", 2, 1, encoding::ASCII},
      {"a CP1252 line as long as a piece", "a\n" + longLine + "\xE9\nb\n", 2, 1, encoding::WindowsCP1252},
      {"an undefined CP1252 byte past some blocks", lines + "b\x81\nc\n", 140, 70, encoding::WindowsCP1252},
      {"an undefined CP1252 byte at a block's end", lines.substr(0, 62) + "\x90\nc\n", 62, 31,
       encoding::WindowsCP1252},
      {"an ASCII byte 0x80 and up past some blocks", lines + "\xFF\n", 0, 0, encoding::ASCII},
      {"an ASCII byte 0x80 and up after ASCII blocks", std::string(200, 'a') + "\n\x80\n", 201, 1, encoding::ASCII},
  };
  for (const auto& c : cases) {
    const CertainLines certain = certainLines(c.text, "\"", '\n', nullptr, nullptr, c.encoding);
    EXPECT_EQ(certain.bytes, c.bytes) << c.name;
    EXPECT_EQ(certain.lines, c.lines) << c.name;
  }
}

}  // namespace
}  // namespace quarlo
