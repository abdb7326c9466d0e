// One whole pass of the line reader of model/FieldsAndLinesParser.h, called as the engine calls
// it (a fresh target per call), with every call's status and text, the counters and the
// messages kept, in the form ReferenceReader.h gives its own. Needs no test framework, so
// the line reader's fuzz target reads through it too.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/FieldsAndLinesParser.h"
#include "model/LineReader.h"

namespace quarlo::testing {

/// The settings of one pass, as the engine passes them.
struct ReadSetting {
  std::int64_t encoding = 4;
  std::string quote;
  std::string lineSeparator = "\n";
  std::string columnSeparator;
  std::optional<CharacterReplacementRules> rules;
  std::optional<std::string> decodeErrorReplacement;
};

/// The same settings for a reader made once.
inline LineReadSettings settingsOf(const ReadSetting& setting) {
  return {setting.encoding,
          setting.quote,
          setting.lineSeparator,
          setting.columnSeparator,
          setting.rules.value_or(CharacterReplacementRules{}),
          setting.decodeErrorReplacement.value_or("?")};
}

struct ReadCall {
  std::int32_t status;
  std::string text;
  bool operator==(const ReadCall&) const = default;
};

/// Everything a pass produced: each call's status and text, the counters, the messages.
struct ReadResult {
  std::vector<ReadCall> calls;
  ReadCounters counters;
  std::string messages;
  bool operator==(const ReadResult& other) const {
    return calls == other.calls && messages == other.messages && counters.bytesRead == other.counters.bytesRead &&
           counters.charactersDecoded == other.counters.charactersDecoded &&
           counters.linesRead == other.counters.linesRead &&
           counters.maxLengthLinesRead == other.counters.maxLengthLinesRead;
  }
};

/// Reads with `parser` from `fd` to the end (status 1 or 2).
inline ReadResult readAllWith(FieldsAndLinesParser& parser, int fd, const ReadSetting& setting,
                              bool collectMessages = true) {
  ReadResult result;
  std::string line;
  for (std::size_t guard = 0; guard < 100000000; ++guard) {
    line.clear();
    const std::int32_t status = parser.readLineFrom(
        fd, setting.encoding, setting.quote, setting.lineSeparator, setting.columnSeparator, line,
        setting.rules ? &*setting.rules : nullptr,
        setting.decodeErrorReplacement ? std::optional<std::string_view>(*setting.decodeErrorReplacement)
                                       : std::nullopt,
        result.counters, collectMessages ? &result.messages : nullptr);
    result.calls.push_back({status, line});
    if (status != kReadLine) break;
  }
  return result;
}

/// Reads with `reader` to its end, as readAllWith does.
inline ReadResult readAll(LineReader& reader) {
  ReadResult result;
  std::string line;
  for (std::size_t guard = 0; guard < 100000000; ++guard) {
    line.clear();
    const std::int32_t status = reader.read(line, result.counters, &result.messages);
    result.calls.push_back({status, line});
    if (status != kReadLine) break;
  }
  return result;
}

/// Reads `fd` to its end.
inline ReadResult readAll(int fd, const ReadSetting& setting, bool collectMessages = true) {
  FieldsAndLinesParser parser;
  return readAllWith(parser, fd, setting, collectMessages);
}

/// Reads `bytes` held in memory to their end, as a file of that content reads.
inline ReadResult readAllFromMemory(std::string_view bytes, const ReadSetting& setting) {
  LineReader reader(settingsOf(setting), bytes);
  return readAll(reader);
}

}  // namespace quarlo::testing
