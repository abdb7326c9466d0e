// The settings store: every kind of value comes back with its kind, also from a new store
// over the same file, and values another program wrote natively are read by their kind.
#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

#include "ui/SettingsUserDefaults.h"

namespace quarlo {
namespace {

using nlohmann::json;

struct RoundTripCase {
  const char* key;
  json value;
};

TEST(SettingsUserDefaults, ValuesComeBackWithTheirKindAfterReopening) {
  QTemporaryDir dir;
  const QString path = dir.filePath("settings.ini");
  const std::vector<RoundTripCase> cases = {
      {"DontAutoSplit", true},
      {"FillType", 2},
      {"Negative", -9007199254740993LL},
      {"EncodeErrorReplacement", "?"},
      {"EmptyText", ""},
      {"TextLikeNumber", "42"},
      {"TextWithNewline", "a\nb=c;d"},
      {"Unicode", "\xc3\xa9t\xc3\xa9 \xf0\x9f\x98\x80"},
      {"LastOpenedFiles", json::array({"bm1", "bm2"})},
      {"LastOperations", {{"/tmp/a b.csv", json::array({{{"Code", 101}, {"Arg1", "\n"}}})}}},
      {"Fraction", 0.25},
      {"Nothing", nullptr},
  };
  {
    SettingsUserDefaults defaults(path);
    for (const auto& c : cases) defaults.setObject(c.key, c.value);
    for (const auto& c : cases) EXPECT_EQ(defaults.object(c.key), c.value) << c.key;
  }
  SettingsUserDefaults reopened(path);
  for (const auto& c : cases) EXPECT_EQ(reopened.object(c.key), c.value) << c.key;
  EXPECT_EQ(reopened.intValue("FillType", 0), 2);
  EXPECT_TRUE(reopened.boolValue("DontAutoSplit", false));
  EXPECT_EQ(reopened.textValue("TextLikeNumber", "x"), "42");
  EXPECT_EQ(reopened.intValue("TextLikeNumber", 7), 7);  // a text is no integer
}

TEST(SettingsUserDefaults, RemoveAndAbsentKeys) {
  QTemporaryDir dir;
  SettingsUserDefaults defaults(dir.filePath("settings.ini"));
  EXPECT_EQ(defaults.object("LastSelectedFileIndex"), std::nullopt);
  EXPECT_EQ(defaults.intValue("LastSelectedFileIndex", -1), -1);
  defaults.setInt("LastSelectedFileIndex", 3);
  defaults.remove("LastSelectedFileIndex");
  EXPECT_EQ(defaults.object("LastSelectedFileIndex"), std::nullopt);
  defaults.remove("NeverSet");  // removing an unset key is harmless
}

TEST(SettingsUserDefaults, NativeValuesOfAnotherWriterAreReadByTheirKind) {
  QTemporaryDir dir;
  const QString path = dir.filePath("settings.ini");
  {
    QSettings raw(path, QSettings::IniFormat);
    raw.setValue("PlainText", "hello world");
    raw.setValue("ListOfTexts", QStringList{"a", "b"});
  }
  SettingsUserDefaults defaults(path);
  EXPECT_EQ(defaults.object("PlainText"), json("hello world"));
  EXPECT_EQ(defaults.object("ListOfTexts"), json::array({"a", "b"}));
}

}  // namespace
}  // namespace quarlo
