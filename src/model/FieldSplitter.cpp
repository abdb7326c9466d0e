// The field splitter and the add-quotes rule of FieldsAndLinesParser.
//
// The splitter is on the hot path of every job run, so it does not walk the line cluster by
// cluster. It jumps with memchr from one occurrence of the separator's or the quote's bytes
// to the next, and only there asks whether the occurrence is a whole grapheme cluster (a
// separator followed by a combining mark, or the LF of a CR LF, is text, not a separator).
// Everything between two occurrences is copied into the field as one slice.
#include <cstring>

#include "model/FieldsAndLinesParser.h"
#include "model/Graphemes.h"

namespace quarlo {
namespace {

// Finds the occurrences of one single-cluster text in a line, in order.
class OccurrenceScanner {
 public:
  OccurrenceScanner(std::string_view line, std::string_view needle) : line_(line), needle_(needle) {
    if (needle_.empty() || !graphemes::isSingleCluster(needle_)) needle_ = {};
  }

  bool active() const { return !needle_.empty(); }
  std::size_t length() const { return needle_.size(); }

  /// The first byte position at or after `from` where the needle's bytes stand, or npos.
  std::size_t find(std::size_t from) const {
    if (needle_.empty()) return std::string_view::npos;
    while (from + needle_.size() <= line_.size()) {
      const void* hit = std::memchr(line_.data() + from, needle_[0], line_.size() - from);
      if (hit == nullptr) return std::string_view::npos;
      const auto at = static_cast<std::size_t>(static_cast<const char*>(hit) - line_.data());
      if (line_.compare(at, needle_.size(), needle_) == 0) return at;
      from = at + 1;
    }
    return std::string_view::npos;
  }

  /// The first position at or after `from` where the needle stands as a whole cluster, or npos.
  std::size_t findWhole(std::size_t from) const {
    for (std::size_t at = find(from); at != std::string_view::npos; at = find(at + 1)) {
      if (graphemes::isWholeCluster(line_, at, at + needle_.size())) return at;
    }
    return std::string_view::npos;
  }

  /// True when the needle stands as a whole cluster exactly at `at`.
  bool isAt(std::size_t at) const {
    return !needle_.empty() && line_.compare(at, needle_.size(), needle_) == 0 &&
           graphemes::isWholeCluster(line_, at, at + needle_.size());
  }

 private:
  std::string_view line_;
  std::string_view needle_;  // empty when it can never match
};

void splitWithoutQuote(std::string_view line, std::vector<std::string>& fields, const OccurrenceScanner& separator) {
  std::size_t start = 0;
  for (std::size_t at = separator.findWhole(0); at != std::string_view::npos; at = separator.findWhole(at)) {
    fields.emplace_back(line.substr(start, at - start));
    at += separator.length();
    start = at;
  }
  fields.emplace_back(line.substr(start));
}

void splitWithQuote(std::string_view line, std::vector<std::string>& fields, const OccurrenceScanner& separator,
                    const OccurrenceScanner& quote) {
  constexpr std::size_t npos = std::string_view::npos;
  std::string* field = &fields.emplace_back();
  bool inQuotes = false;
  std::size_t pending = 0;  // start of the bytes not yet copied into the field
  std::size_t nextQuote = quote.findWhole(0);
  std::size_t nextSeparator = separator.findWhole(0);
  while (nextQuote != npos || nextSeparator != npos) {
    if (nextQuote != npos && (nextSeparator == npos || nextQuote <= nextSeparator)) {
      const std::size_t at = nextQuote;
      const std::size_t after = at + quote.length();
      if (inQuotes && quote.isAt(after)) {
        field->append(line.substr(pending, after - pending));  // keeps one of the two quotes
        pending = after + quote.length();
      } else {
        field->append(line.substr(pending, at - pending));
        inQuotes = !inQuotes;
        pending = after;
      }
      nextQuote = quote.findWhole(pending);
      if (nextSeparator != npos && nextSeparator < pending) nextSeparator = separator.findWhole(pending);
      continue;
    }
    const std::size_t at = nextSeparator;
    if (!inQuotes) {
      field->append(line.substr(pending, at - pending));
      field = &fields.emplace_back();
      pending = at + separator.length();
    }
    nextSeparator = separator.findWhole(at + separator.length());
  }
  field->append(line.substr(pending));
}

}  // namespace

void FieldsAndLinesParser::findFieldsInLine(std::string_view line, std::vector<std::string>& fields,
                                            std::string_view separatorString, std::string_view quoteString) {
  const OccurrenceScanner quote(line, quoteString);
  // A separator equal to the quote is always taken as the quote, which is tested first.
  const OccurrenceScanner separator(line, separatorString == quoteString ? std::string_view{} : separatorString);
  if (!quote.active()) {
    splitWithoutQuote(line, fields, separator);
    return;
  }
  splitWithQuote(line, fields, separator, quote);
}

std::string FieldsAndLinesParser::quotedField(std::string_view field) {
  std::string out;
  appendQuotedField(out, field);
  return out;
}

void FieldsAndLinesParser::appendQuotedField(std::string& out, std::string_view field) {
  out.reserve(out.size() + field.size() + 2);
  out.push_back('"');
  for (std::size_t start = 0;;) {
    const std::size_t quote = field.find('"', start);
    if (quote == std::string_view::npos) {
      out.append(field.substr(start));
      break;
    }
    out.append(field.substr(start, quote + 1 - start));
    out.push_back('"');
    start = quote + 1;
  }
  out.push_back('"');
}

}  // namespace quarlo
