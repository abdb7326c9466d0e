// The user's locale for dates: POSIX locale names turned into ICU ids, and the order in
// which the environment's variables are consulted.
#include "engine/DateEnvironment.h"

#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unicode/locid.h>

namespace quarlo {
namespace {

TEST(DateEnvironment, LocaleIdsFromPosixNames) {
  // The codeset after the dot and the modifier after the @ are both dropped, so
  // "sr_RS.UTF-8@latin" gives "sr_RS". "C.UTF-8" must come out like plain "C", and an empty name
  // stays empty.
  const std::pair<const char*, const char*> cases[] = {
      {"de_DE.UTF-8", "de_DE"}, {"en_US.utf8", "en_US"},       {"fr_FR@euro", "fr_FR"},
      {"sr_RS.UTF-8@latin", "sr_RS"}, {"C", "en_US_POSIX"},   {"POSIX", "en_US_POSIX"},
      {"C.UTF-8", "en_US_POSIX"}, {"ja_JP", "ja_JP"},          {"", ""},
  };
  for (const auto& [name, id] : cases) EXPECT_EQ(localeIdFromPosixName(name), id) << name;
}

// Sets and restores the variables and ICU's default locale around one test.
class DateEnvironmentVariables : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : kNames) {
      const char* value = std::getenv(name);
      // Copied into a string because a later setenv may invalidate the pointer getenv returned. An
      // unset variable is kept as nullopt, apart from an empty one, so that TearDown can unset it
      // again.
      saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
    }
    // ICU's default locale is process-wide, so a change left in place would reach later tests.
    savedLocale_ = icu::Locale::getDefault();
  }
  void TearDown() override {
    for (std::size_t i = 0; i < std::size(kNames); ++i) {
      if (saved_[i]) {
        ::setenv(kNames[i], saved_[i]->c_str(), 1);
      } else {
        ::unsetenv(kNames[i]);
      }
    }
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(savedLocale_, status);
  }
  // A null value unsets the variable, while "" leaves it set but empty.
  static void set(const char* name, const char* value) {
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  static constexpr const char* kNames[] = {"LC_ALL", "LC_TIME", "LANG"};

 private:
  // Parallel to kNames: entry i holds the value of kNames[i] from before the test.
  std::vector<std::optional<std::string>> saved_;
  icu::Locale savedLocale_;
};

TEST_F(DateEnvironmentVariables, FirstNonEmptyOfLcAllLcTimeLang) {
  struct Case {
    const char* lcAll;
    const char* lcTime;
    const char* lang;
    const char* expected;
  };
  // In the second row LC_ALL is set but empty and is passed over, so LC_TIME decides with "fr_FR".
  const Case cases[] = {
      {"de_DE.UTF-8", "fr_FR.UTF-8", "ja_JP.UTF-8", "de_DE"},
      {"", "fr_FR.UTF-8", "ja_JP.UTF-8", "fr_FR"},
      {nullptr, nullptr, "ja_JP.UTF-8", "ja_JP"},
  };
  for (const Case& c : cases) {
    set("LC_ALL", c.lcAll);
    set("LC_TIME", c.lcTime);
    set("LANG", c.lang);
    initializeLocaleFromEnvironment();
    EXPECT_STREQ(icu::Locale::getDefault().getName(), c.expected);
    EXPECT_EQ(DateEnvironment::current().locale, c.expected);
  }
}

}  // namespace
}  // namespace quarlo
