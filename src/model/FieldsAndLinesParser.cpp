// The per-call line read of FieldsAndLinesParser: a LineReader made from the first call's
// settings, and a new one over the same input when a call asks for others.
#include "model/FieldsAndLinesParser.h"

#include <utility>

namespace quarlo {
namespace {

// Runs once per line: the texts are a few bytes each, compared without library calls.
bool same(const std::string& held, std::string_view given) {
  if (held.size() != given.size()) return false;
  for (std::size_t i = 0; i < held.size(); ++i) {
    if (held[i] != given[i]) return false;
  }
  return true;
}

}  // namespace

FieldsAndLinesParser::FieldsAndLinesParser() = default;
FieldsAndLinesParser::~FieldsAndLinesParser() = default;

int FieldsAndLinesParser::readCharFrom(int fd, unsigned char& into) {
  LineReader& reader = reader_ ? *reader_ : reader_.emplace(LineReadSettings{}, fd);
  return reader.readChar(into);
}

std::int32_t FieldsAndLinesParser::readLineFrom(int fd, std::int64_t encoding, std::string_view quoteString,
                                                std::string_view lineSeparator, std::string_view columnSeparator,
                                                std::string& into, const CharacterReplacementRules* rules,
                                                std::optional<std::string_view> decodeErrorReplacement,
                                                ReadCounters& stats, std::string* errorString) {
  const std::string_view replacement = decodeErrorReplacement.value_or("?");
  const bool noRules = rules == nullptr || rules->empty();
  if (reader_) {
    const LineReadSettings& held = reader_->settings();
    if (held.encoding == encoding && same(held.quote, quoteString) && same(held.lineSeparator, lineSeparator) &&
        same(held.columnSeparator, columnSeparator) && same(held.decodeErrorReplacement, replacement) &&
        (held.rules.empty() ? noRules : !noRules && held.rules == *rules)) {
      return reader_->read(into, stats, errorString);
    }
  }
  LineReadSettings asked{encoding,
                         std::string(quoteString),
                         std::string(lineSeparator),
                         std::string(columnSeparator),
                         noRules ? CharacterReplacementRules{} : *rules,
                         std::string(replacement)};
  if (reader_) {
    *reader_ = LineReader(std::move(asked), std::move(*reader_));
  } else {
    reader_.emplace(std::move(asked), fd);
  }
  return reader_->read(into, stats, errorString);
}

}  // namespace quarlo
