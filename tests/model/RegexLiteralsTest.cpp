// The literal texts of regular expressions, and the expressions searched with them against
// ICU searching every line: random expressions of literals (some that fold to others or to
// several characters), classes, groups, alternatives and counts, random lines of the same
// characters, bad bytes and characters whose case folding is ASCII.
#include "model/RegexLiterals.h"

#include <memory>
#include <random>

#include <gtest/gtest.h>
#include <unicode/regex.h>
#include <unicode/utext.h>

#include "model/TextPatterns.h"

namespace quarlo {
namespace {

using Texts = std::vector<std::string>;

TEST(RegexLiterals, AreTheTextsEveryMatchHolds) {
  struct Case {
    const char* pattern;
    bool caseSensitive;
    Texts texts;
  } const cases[] = {
      {"colou?r", true, {"colo", "r"}},
      {"INV-[0-9]+/\\d{4}", false, {"inv-", "/"}},
      {"ab+c", true, {"ab", "c"}},
      {"ab{0,3}c", true, {"a", "c"}},
      {"(Mr|Mrs)\\.? Smith", true, {" Smith"}},
      {"(?:foo)+bar", true, {"foo", "bar"}},
      {"(?<id>x1)(y2)*", true, {"x1"}},
      {"\\bSKU-\\d+\\b", false, {"sku-"}},
      {"a\\.b\\tc", true, {"a.b\tc"}},
      {"Straße", true, {"Straße"}},
      {"Straße", false, {"stra", "e"}},  // ß ignoring case may be "ss": not a text
      {"\\p{L}+x\\P{N}", true, {"x"}},
      {"[]a]b", true, {}},
      {"a|b", true, {}},
      {"(?i)abc", true, {}},
      {"(?=ab)ab", true, {}},
      {"\\x{41}b", true, {}},
      {"\\Qa.b\\E", true, {}},
      {"(a)\\1", true, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RegexLiterals(c.pattern, c.caseSensitive).texts(), c.texts) << c.pattern;
  }
}

TEST(RegexLiterals, IgnoringCaseALineWithACharacterFoldingToAPartGoesToIcu) {
  const RegexLiterals literals("sk", false);
  EXPECT_TRUE(literals.mayMatch("xSKy"));
  EXPECT_FALSE(literals.mayMatch("xsy"));
  EXPECT_FALSE(literals.mayMatch("é x"));
  EXPECT_TRUE(literals.mayMatch("s\u212A"));  // the Kelvin sign folds to k
  EXPECT_TRUE(literals.mayMatch("\u017Fk"));  // the long s folds to s
}

// ICU's own search of `line`, as UTF-8 through UText like LineRegex: the first match's byte
// range, if any.
class IcuSearch {
 public:
  IcuSearch(const std::string& pattern, bool caseSensitive) {
    UErrorCode status = U_ZERO_ERROR;
    UParseError error;
    pattern_.reset(icu::RegexPattern::compile(icu::UnicodeString::fromUTF8(pattern),
                                              caseSensitive ? 0 : UREGEX_CASE_INSENSITIVE, error, status));
    if (U_FAILURE(status)) {
      pattern_.reset();
      return;
    }
    matcher_.reset(pattern_->matcher(status));
  }
  bool valid() const { return matcher_ != nullptr; }
  std::optional<std::pair<std::size_t, std::size_t>> find(const std::string& line) {
    UErrorCode status = U_ZERO_ERROR;
    UText text = UTEXT_INITIALIZER;
    utext_openUTF8(&text, line.data(), static_cast<int64_t>(line.size()), &status);
    matcher_->reset(&text);
    std::optional<std::pair<std::size_t, std::size_t>> found;
    if (matcher_->find(0, status) && U_SUCCESS(status)) {
      found.emplace(static_cast<std::size_t>(matcher_->start64(status)),
                    static_cast<std::size_t>(matcher_->end64(status)));
    }
    matcher_->reset(icu::UnicodeString());
    utext_close(&text);
    return found;
  }

 private:
  std::unique_ptr<icu::RegexPattern> pattern_;
  std::unique_ptr<icu::RegexMatcher> matcher_;
};

const std::vector<std::string> kLiteralPieces = {"a", "b", "s", "k", "S", "K", "x", "ß", "é", "É", "-", ".",
                                                 "\\.", "\\-", " ", "1", "\\t", "\xEF\xBF\xBD"};
const std::vector<std::string> kOtherPieces = {"[ab]", "[^a]", "\\d", "\\s", "\\w", ".", "\\b", "^", "$",
                                               "(a|b)", "(?:s)", "(?:ab)+", "(k|x)?", "[[:alpha:]]"};
const std::vector<std::string> kQuantifiers = {"?", "*", "+", "{2}", "{1,2}", "{0,1}", "+?", "{2,}"};
const std::vector<std::string> kLineCharacters = {"a", "A", "b", "B", "s", "S", "ß", "\u017F", "\u212A", "k",
                                                  "K", "x", "X", "é", "É", "1", " ", ".", "-", "\t", "\xFF",
                                                  "\uFB06", "\u0130", "ss", "\xEF\xBF\xBD"};

template <typename Random>
const std::string& pick(const std::vector<std::string>& from, Random& random) {
  return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
}

TEST(RegexLiterals, NeverChangeWhatASearchFinds) {
  std::mt19937 random(20261219);
  std::uniform_int_distribution<int> percent(0, 99);
  std::size_t matches = 0;
  std::size_t passedOver = 0;
  for (int n = 0; n < 3000; ++n) {
    std::string pattern;
    const int pieces = 1 + percent(random) % 5;
    for (int i = 0; i < pieces; ++i) {
      const std::string& piece = percent(random) < 65 ? pick(kLiteralPieces, random) : pick(kOtherPieces, random);
      pattern += piece;
      // A count of a count or of a test (^+?) can keep ICU's matcher from ending: not tried.
      const bool countable = piece.back() != '+' && piece.back() != '?' && piece != "^" && piece != "$" && piece != "\\b";
      if (percent(random) < 25 && countable) pattern += pick(kQuantifiers, random);
      if (percent(random) < 4) pattern += "|";
    }
    for (const bool caseSensitive : {true, false}) {
      IcuSearch icu(pattern, caseSensitive);
      if (!icu.valid()) continue;
      LineRegex regex(pattern, caseSensitive);
      const RegexLiterals literals(pattern, caseSensitive);
      for (int l = 0; l < 60; ++l) {
        std::string line;
        const int length = percent(random) % 9;
        for (int i = 0; i < length; ++i) line += pick(kLineCharacters, random);
        const auto expected = icu.find(line);
        if (expected) ++matches;
        if (!literals.mayMatch(line)) ++passedOver;
        EXPECT_TRUE(!expected || literals.mayMatch(line)) << pattern << " in \"" << line << "\"";
        EXPECT_EQ(regex.find(line, 0), expected) << pattern << (caseSensitive ? "" : " (any case)") << " in \""
                                                 << line << "\"";
      }
    }
  }
  // The cases hold both matches and lines passed over without ICU.
  EXPECT_GT(matches, 5000u);
  EXPECT_GT(passedOver, 20000u);
}

}  // namespace
}  // namespace quarlo
