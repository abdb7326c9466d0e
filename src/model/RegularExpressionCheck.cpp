/*
 * Tells whether ICU accepts a regular expression and, if not, describes the problem in words for
 * the person who typed it. The pattern is compiled only for its status and then thrown away.
 * Common failures get a localized sentence, others ICU's own error name, and both are followed by
 * the position.
 */
#include "model/RegularExpressionCheck.h"

#include <memory>

#include <unicode/regex.h>

#include "model/Localized.h"

namespace quarlo {

namespace {

// ICU's error names are for programmers; these are the ones a typed expression runs into.
const char* reasonFor(UErrorCode status) {
  switch (status) {
    case U_REGEX_MISSING_CLOSE_BRACKET: return "a \"[\" is not closed";
    case U_REGEX_MISMATCHED_PAREN: return "the parentheses do not match";
    case U_REGEX_RULE_SYNTAX: return "the syntax is not valid";
    case U_REGEX_BAD_ESCAPE_SEQUENCE: return "a backslash escape is not valid";
    case U_REGEX_BAD_INTERVAL: return "a {n,m} repetition is not valid";
    case U_REGEX_MAX_LT_MIN: return "a {n,m} repetition has m smaller than n";
    case U_REGEX_INVALID_RANGE: return "a range in a character class is backwards";
    case U_REGEX_PROPERTY_SYNTAX: return "a \\p{...} property is not valid";
    case U_REGEX_LOOK_BEHIND_LIMIT: return "a look-behind has no bounded length";
    // nullptr makes the caller fall back to ICU's error name, so a status not listed here still
    // yields a message.
    default: return nullptr;
  }
}

}  // namespace

std::optional<std::string> regularExpressionProblem(std::string_view pattern) {
  UErrorCode status = U_ZERO_ERROR;
  UParseError parseError{};
  const icu::UnicodeString source =
      icu::UnicodeString::fromUTF8(icu::StringPiece(pattern.data(), static_cast<int32_t>(pattern.size())));
  std::unique_ptr<icu::RegexPattern> compiled(icu::RegexPattern::compile(source, 0, parseError, status));
  if (U_SUCCESS(status)) return std::nullopt;
  const char* reason = reasonFor(status);
  const std::string why = reason != nullptr ? localized(reason) : std::string(u_errorName(status));
  // ICU counts the offset from 0 and the message from 1, so offset 4 is shown as character 5.
  return localizedFormat("%@ (at character %ld).", {why, static_cast<std::int64_t>(parseError.offset + 1)});
}

}  // namespace quarlo
