// Regular expressions matched in the bytes: for every expression the byte matchers take,
// LineRegex finds and replaces exactly what ICU's own replaceAll over UTF-16 does. The
// expressions are made of pieces those matchers read, with a few they refuse, so that most
// inputs reach them; the texts are made UTF-8.
#include <memory>
#include <optional>
#include <string>

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include "FuzzInput.h"
#include "model/ByteClassPattern.h"
#include "model/ByteSequencePattern.h"
#include "model/TextPatterns.h"
#include "model/Utf8.h"

namespace {

using namespace quarlo;
using fuzz::require;

// ICU's replaceAll over UTF-16; nullopt when ICU refuses the template. Without a template,
// "found" when ICU finds a match.
std::optional<std::string> icuReplaceAll(const std::string& pattern, bool caseSensitive, std::string_view text,
                                         const std::optional<std::string>& with) {
  UErrorCode status = U_ZERO_ERROR;
  UParseError parseError;
  const std::unique_ptr<icu::RegexPattern> compiled(icu::RegexPattern::compile(
      icu::UnicodeString::fromUTF8(pattern), caseSensitive ? 0 : UREGEX_CASE_INSENSITIVE, parseError, status));
  const icu::UnicodeString input =
      icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  const std::unique_ptr<icu::RegexMatcher> matcher(compiled->matcher(input, status));
  if (!with) {
    const bool found = matcher->find(status);
    return U_SUCCESS(status) && found ? "found" : "";
  }
  const icu::UnicodeString result = matcher->replaceAll(icu::UnicodeString::fromUTF8(*with), status);
  if (U_FAILURE(status)) return std::nullopt;
  std::string out;
  result.toUTF8String(out);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzInput input(data, size);
  static const char* const pieces[] = {
      "a", "b", "k", "s", "1", "-", " ", ".", "\\d", "\\w", "\\s", "\\D", "\\.", "\\t", "\\r", "[0-9]", "[a-z]",
      "[^,]", "[\\-.]", "[ks]", "(", ")", "(?:", "^", "$", "\\b", "\\B", "\\z", "\\A", "*", "+", "?", "{2}",
      "{1,3}", "{2,}", "*?", "+?", "++", "|", "\xC3\xA9",
  };
  static const char* const templates[] = {"", "#", "$0", "<$1>", "$2$1", "\\$0", "$1$1$3"};
  const bool caseSensitive = input.byte() % 2 == 0;
  const std::string with = input.pick(templates);
  std::string pattern;
  for (int n = input.byte() % 10; n > 0; --n) pattern += input.pick(pieces);
  // UTF-8 only: a replacement that takes out a match between two bad bytes makes one good
  // character of them, where ICU over UTF-16 keeps two U+FFFD (the tests of the job run's
  // fast paths compare bad bytes with ICU's matches in the bytes).
  const std::string text = utf8::validated(input.rest().substr(0, 512));
  if (pattern.empty()) return 0;  // an empty expression finds nothing, by the operations' rule

  {
    // Only patterns ICU compiles that a byte matcher reads: others can be ones on which ICU's
    // matcher does not end (^+?1).
    UErrorCode status = U_ZERO_ERROR;
    UParseError parseError;
    const std::unique_ptr<icu::RegexPattern> compiled(icu::RegexPattern::compile(
        icu::UnicodeString::fromUTF8(pattern), caseSensitive ? 0 : UREGEX_CASE_INSENSITIVE, parseError, status));
    if (U_FAILURE(status)) return 0;
    // And only texts a byte matcher searches: ICU decides the others, and its search of UTF-8
    // does not always agree with its search of UTF-16 (a \B at the end of a text).
    const auto byteClass = ByteClassPattern::of(pattern, caseSensitive);
    const auto sequence = ByteSequencePattern::of(pattern, caseSensitive);
    if (!(byteClass && byteClass->searches(text)) && !(sequence && sequence->searches(text))) return 0;
  }
  const std::optional<std::string> expected = icuReplaceAll(pattern, caseSensitive, text, with);
  if (!expected) return 0;
  LineRegex regex(pattern, caseSensitive);
  std::string out;
  const std::string result = regex.replaceInto(text, icu::UnicodeString::fromUTF8(with), out) ? out : text;
  require(result == *expected, "a replacement differs from ICU's", pattern + " on " + text);
  require(regex.foundIn(text) == !icuReplaceAll(pattern, caseSensitive, text, std::nullopt)->empty(),
          "found differs from ICU's", pattern);
  return 0;
}
