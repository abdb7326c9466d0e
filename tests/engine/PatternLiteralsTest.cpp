// The literal test may pass over a form only where ICU itself could not read the text: for
// every pattern the reading cascades use, in locales with all kinds of literals (blanks,
// commas, dots, slashes, hyphens, CJK unit characters, quoted words), texts written with the
// pattern and texts damaged in every way that matters (a character removed, a separator
// replaced by another, blanks removed) are read by a plain strict ICU parse, and wherever that
// parse reads the whole text the literal test must allow it.
#include "engine/PatternLiterals.h"

#include <memory>
#include <random>
#include <vector>

#include <gtest/gtest.h>
#include <unicode/datefmt.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

namespace quarlo {
namespace {

// The patterns of the reading cascades beside the locale's styles.
const char16_t* const kFixedPatterns[] = {
    u"yyyy-M-d Z",       u"yyyy-M-d",          u"M/d/yyyy",           u"d-MMM-yyyy",        u"h:m a",
    u"H:m",              u"h:m:s a",           u"H:m:s",              u"h:m a Z",           u"H:m Z",
    u"h:m:s a Z",        u"H:m:s Z",           u"yyyy-M-d h:m a",     u"yyyy-M-d H:m",      u"yyyy-M-d h:m:s a",
    u"yyyy-M-d H:m:s",   u"yyyy-M-d h:m a Z",  u"yyyy-M-d H:m Z",     u"yyyy-M-d h:m:s a Z", u"yyyy-M-d H:m:s Z",
};

std::vector<icu::UnicodeString> patternsOf(const icu::Locale& locale) {
  std::vector<icu::UnicodeString> patterns;
  for (const char16_t* fixed : kFixedPatterns) patterns.emplace_back(fixed);
  const icu::DateFormat::EStyle styles[] = {icu::DateFormat::kNone, icu::DateFormat::kShort,
                                            icu::DateFormat::kMedium, icu::DateFormat::kLong};
  for (const auto date : styles) {
    for (const auto time : styles) {
      if (date == icu::DateFormat::kNone && time == icu::DateFormat::kNone) continue;
      std::unique_ptr<icu::DateFormat> format(icu::DateFormat::createDateTimeInstance(date, time, locale));
      if (auto* simple = dynamic_cast<icu::SimpleDateFormat*>(format.get())) {
        icu::UnicodeString pattern;
        simple->toPattern(pattern);
        // Reading folds no-break spaces to blanks, in the pattern and the text.
        pattern.findAndReplace(icu::UnicodeString(static_cast<UChar>(0x202F)), icu::UnicodeString(u' '));
        pattern.findAndReplace(icu::UnicodeString(static_cast<UChar>(0x00A0)), icu::UnicodeString(u' '));
        patterns.push_back(pattern);
      }
    }
  }
  return patterns;
}

// The text and every damaged form of it the test reads.
std::vector<icu::UnicodeString> variants(const icu::UnicodeString& text) {
  std::vector<icu::UnicodeString> out{text};
  for (int32_t i = 0; i < text.length(); ++i) {
    icu::UnicodeString removed(text);
    removed.remove(i, 1);
    out.push_back(removed);
    const char16_t c = text.charAt(i);
    if (c >= u'0' && c <= u'9') continue;
    for (const char16_t other : {u'-', u'/', u'.', u',', u' ', u':'}) {
      if (other == c) continue;
      icu::UnicodeString replaced(text);
      replaced.setCharAt(i, other);
      out.push_back(replaced);
    }
  }
  icu::UnicodeString withoutBlanks(text);
  withoutBlanks.findAndReplace(icu::UnicodeString(u' '), icu::UnicodeString());
  out.push_back(withoutBlanks);
  return out;
}

TEST(PatternLiterals, NeverRefuseATextThatIcuReads) {
  std::mt19937 random(16);
  std::uniform_real_distribution<double> when(-2.0e12, 4.0e12);  // 1906 to 2096, in milliseconds
  const std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(u"America/New_York"));
  std::size_t read = 0;
  for (const char* name : {"en_US", "de_DE", "fr_FR", "es_ES", "nl_NL", "sv_SE", "ru_RU", "ja_JP", "zh_CN",
                           "ko_KR", "ar_EG", "hi_IN", "pt_BR", "fi_FI", "hu_HU", "en_CA"}) {
    SCOPED_TRACE(name);
    const icu::Locale locale(name);
    for (const icu::UnicodeString& pattern : patternsOf(locale)) {
      UErrorCode status = U_ZERO_ERROR;
      icu::SimpleDateFormat format(pattern, locale, status);
      ASSERT_TRUE(U_SUCCESS(status));
      format.setTimeZone(*zone);
      format.setLenient(false);
      for (int sample = 0; sample < 4; ++sample) {
        icu::UnicodeString written;
        format.format(when(random), written);
        for (const icu::UnicodeString& text : variants(written)) {
          std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(zone->clone(), locale, status));
          calendar->setLenient(false);
          icu::ParsePosition position(0);
          format.parse(text, *calendar, position);
          if (position.getErrorIndex() >= 0 || position.getIndex() != text.length()) continue;
          ++read;
          std::string shownPattern, shownText;
          EXPECT_TRUE(PatternLiterals(pattern).mayRead(text))
              << pattern.toUTF8String(shownPattern) << " reads " << text.toUTF8String(shownText);
        }
      }
    }
  }
  EXPECT_GT(read, 1000u) << "the texts must include many that ICU reads";
}

TEST(PatternLiterals, RefusesTextsWithoutALiteralOrABlank) {
  struct Case {
    const char16_t* pattern;
    const char16_t* text;
    bool mayRead;
  };
  const Case cases[] = {
      {u"MMM d, y", u"2016-04-15", false},          // no comma
      {u"M/d/yy", u"2016-04-15", false},            // no slash
      {u"yyyy-M-d Z", u"2016-04-15", false},        // no blank
      {u"yyyy-M-d", u"2016-04-15", true},
      {u"d 'de' MMMM 'de' y", u"5 de mayo de 2020", true},
      {u"d 'de' MMMM 'de' y", u"5 mayo 2020", false},  // the quoted word is literal text
      {u"h 'o''clock' a", u"3 oclock PM", false},      // a doubled quote is a quote
      {u"h 'o''clock' a", u"3 o'clock PM", true},
      {u"y年M月d日", u"2016年4月15", true},           // the text may end in the last literal
      {u"y年M月d日", u"2016-4月15日", false},
      {u"H:mm", u"20\u00A013", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PatternLiterals(icu::UnicodeString(c.pattern)).mayRead(icu::UnicodeString(c.text)), c.mayRead)
        << icu::UnicodeString(c.pattern).length();
  }
}

}  // namespace
}  // namespace quarlo
