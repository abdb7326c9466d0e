// The reference of the field splitter in model/FieldsAndLinesParser.h (findFieldsInLine and
// findFieldViewsInLine): the splitting rules applied literally, cluster by cluster, over ICU's
// grapheme clusters, sharing nothing with the splitter's block scans. A quote cluster opens or
// closes a quoted part, two inside one stand for a quote, a separator cluster outside quotes
// ends a field; a separator or quote that is not one cluster of the line never matches, and a
// separator equal to the quote is the quote. Used by the splitter's tests, the engine's
// differential tests and the line reader's fuzz target.
#pragma once

#include <unicode/brkiter.h>
#include <unicode/utext.h>

#include <memory>
#include <string>
#include <vector>

namespace quarlo::testing {

inline std::vector<std::string> referenceSplit(const std::string& line, const std::string& separator, const std::string& quote) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::BreakIterator> it(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
  UText utext = UTEXT_INITIALIZER;
  utext_openUTF8(&utext, line.data(), static_cast<int64_t>(line.size()), &status);
  it->setText(&utext, status);
  std::vector<std::string> clusters;
  for (int32_t a = it->first(), b = it->next(); b != icu::BreakIterator::DONE; a = b, b = it->next()) {
    clusters.push_back(line.substr(static_cast<std::size_t>(a), static_cast<std::size_t>(b - a)));
  }
  utext_close(&utext);
  std::vector<std::string> fields;
  std::string field;
  bool inQuotes = false;
  for (std::size_t i = 0; i < clusters.size(); ++i) {
    const std::string& c = clusters[i];
    if (!quote.empty() && c == quote) {
      if (!inQuotes) {
        inQuotes = true;
      } else if (i + 1 < clusters.size() && clusters[i + 1] == quote) {
        field += quote;
        ++i;
      } else {
        inQuotes = false;
      }
    } else if (!separator.empty() && c == separator) {
      if (inQuotes) {
        field += c;
      } else {
        fields.push_back(field);
        field.clear();
      }
    } else {
      field += c;
    }
  }
  fields.push_back(field);
  return fields;
}

}  // namespace quarlo::testing
