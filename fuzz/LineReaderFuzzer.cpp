// The line reader, both field splitters and the string writer on any bytes:
//   - reading gives the same lines, counters and messages at every scan width (64, 32 and 16
//     bytes, as far as the machine goes);
//   - every line splits into the same fields by findFieldsInLine and findFieldViewsInLine, at
//     every scan width, and as the cluster-by-cluster rules split it; any bytes at all (not only
//     decoded lines) split alike by both splitters at every width;
//   - a line without U+0000 encoded back into the encoding it was read from decodes to itself;
//   - where the reader says it knows a line's clusters, the line has that many and no U+0000.
#include <optional>
#include <string>
#include <vector>

#include "FuzzInput.h"
#include "model/CpuFeatures.h"
#include "model/FieldsAndLinesParser.h"
#include "model/Graphemes.h"
#include "support/LineReads.h"
#include "support/ReferenceSplitter.h"

namespace {

using namespace quarlo;
using fuzz::require;

using testing::readAllFromMemory;
using testing::ReadResult;
using testing::ReadSetting;

std::vector<std::string> splitBoth(std::string_view line, const std::string& separator, const std::string& quote) {
  std::vector<std::string> fields;
  FieldsAndLinesParser::findFieldsInLine(line, fields, separator, quote);
  std::vector<std::string_view> views;
  std::string storage;
  FieldsAndLinesParser::findFieldViewsInLine(line, views, storage, separator, quote);
  require(std::vector<std::string>(views.begin(), views.end()) == fields, "the two splitters disagree", line);
  return fields;
}

/// The scan widths this machine runs beyond the narrowest.
constexpr int kWiderWidths[] = {32, 64};

/// The fields at every width, which must agree.
std::vector<std::string> splitAtEveryWidth(std::string_view line, const std::string& separator,
                                           const std::string& quote) {
  cpu::scanWidthCap = 16;
  const std::vector<std::string> narrow = splitBoth(line, separator, quote);
  for (const int width : kWiderWidths) {
    if (width > cpu::machineScanWidth()) break;
    cpu::scanWidthCap = width;
    require(splitBoth(line, separator, quote) == narrow, "the splitter's widths disagree", line);
  }
  cpu::scanWidthCap = 64;
  return narrow;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzInput input(data, size);
  static const std::int64_t encodings[] = {1, 4, 12, 30};
  static const char* const quotes[] = {"", "\"", "'"};
  static const char* const lineSeparators[] = {"\n", "\r\n", "\r", "", "|", "\u2028", "ab", "\n\n"};
  static const char* const columnSeparators[] = {",", "\t", ";", "|", "\"", "\u00A6", "\U0001F600",
                                                 "\r\n", ", ", "", "e\u0301", "\n"};
  static const std::optional<std::string> replacements[] = {std::nullopt, "?", "", "xy", "\uFFFD"};
  static const CharacterReplacementRules ruleSets[] = {
      {},
      {{std::int64_t{1}, " "}},
      {{std::int64_t{2}, ""}, {std::string("a"), "bc"}},
      {{std::string(","), ";"}, {std::string("\""), ""}},
  };
  const std::uint8_t ruleChoice = input.byte() % 5;
  const ReadSetting s{input.pick(encodings),
                      input.pick(quotes),
                      input.pick(lineSeparators),
                      input.pick(columnSeparators),
                      ruleChoice < 4 ? std::optional(ruleSets[ruleChoice]) : std::nullopt,
                      input.pick(replacements)};
  const std::string_view bytes = input.rest();

  cpu::scanWidthCap = 16;
  const ReadResult narrow = readAllFromMemory(bytes, s);
  for (const int width : kWiderWidths) {
    if (width > cpu::machineScanWidth()) break;
    cpu::scanWidthCap = width;
    require(readAllFromMemory(bytes, s) == narrow, "the reader's widths disagree");
  }
  cpu::scanWidthCap = 64;

  LineReader reader(testing::settingsOf(s), bytes);
  ReadCounters counters;
  std::string read;
  for (std::int32_t status = kReadLine; status == kReadLine;) {
    read.clear();
    status = reader.read(read, counters);
    const std::int64_t characters = reader.lastLineOrdinaryCharacters();
    if (characters < 0) continue;
    require(read.find('\0') == std::string::npos, "a line said to be its own UTF-8 holds a NUL", read);
    require(characters == static_cast<std::int64_t>(graphemes::countClusters(read)),
            "a line's clusters are not what the reader says", read);
  }

  const bool asciiOnlyAdded = !s.decodeErrorReplacement || *s.decodeErrorReplacement != "\uFFFD";
  for (const auto& [status, line] : narrow.calls) {
    const std::vector<std::string> fields = splitAtEveryWidth(line, s.columnSeparator, s.quote);
    require(fields == testing::referenceSplit(line, s.columnSeparator, s.quote),
            "the splitter breaks the cluster rules", line);

    // Every character of the line was decoded from the encoding or added as ASCII, which
    // every encoding holds. The writer puts nothing out for a U+0000 (nor for the rest of its
    // cluster), as it always has, so a line holding one cannot come back whole.
    if (!asciiOnlyAdded || line.find('\0') != std::string::npos) continue;
    std::string encoded;
    std::int64_t clusters = 0;
    FieldsAndLinesParser::encodeString(line, s.encoding, "?", clusters, encoded);
    const ReadResult back =
        readAllFromMemory(encoded, ReadSetting{s.encoding, "", "", "", std::nullopt, std::string("?")});
    std::string decoded;
    for (const auto& call : back.calls) decoded += call.text;
    require(decoded == line, "a line written in its encoding reads back as another", line);
  }
  splitAtEveryWidth(bytes, s.columnSeparator, s.quote);
  return 0;
}
