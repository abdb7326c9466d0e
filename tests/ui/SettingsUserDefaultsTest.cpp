// The settings store: every kind of value comes back with its kind, also from a new store
// over the same file; the application's keys are written as themselves and read by their
// key's type; a file of the earlier form (every value its JSON text) is still read; values
// another program wrote natively are read by their kind.
#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include "ui/SettingsUserDefaults.h"

namespace quarlo {
namespace {

using nlohmann::json;

// The key is a borrowed pointer, so the text it points to must outlive the case; the literals used
// below last for the whole program.
struct RoundTripCase {
  const char* key;
  json value;
};

TEST(SettingsUserDefaults, ValuesComeBackWithTheirKindAfterReopening) {
  QTemporaryDir dir;
  const QString path = dir.filePath("settings.ini");
  // The values sit where a store could lose their kind or their digits. -9007199254740993 is
  // -(2^53 + 1), which a double cannot hold, so a detour through floating point would bring back
  // -9007199254740992. "42" must stay a text beside the real number 2, and the stored null must
  // come back as a null value, not as an absent key.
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
    // This store is destroyed at the end of the block, before the second one opens the same path.
    SettingsUserDefaults defaults(path);
    for (const auto& c : cases) defaults.setObject(c.key, c.value);
    // A loop of its own, after all the writes, also catches a later key disturbing an earlier one.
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
  // Absence is nullopt, which is not the same as a stored null: there the optional holds a JSON
  // null.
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
    // The destructor of QSettings writes its pending changes, so this block must end before the
    // store reads the file.
    QSettings raw(path, QSettings::IniFormat);
    raw.setValue("PlainText", "hello world");
    raw.setValue("ListOfTexts", QStringList{"a", "b"});
  }
  SettingsUserDefaults defaults(path);
  EXPECT_EQ(defaults.object("PlainText"), json("hello world"));
  EXPECT_EQ(defaults.object("ListOfTexts"), json::array({"a", "b"}));
}

// A failed open is recorded but does not end the test; the caller carries on with an empty text.
QString fileText(const QString& path) {
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  return QString::fromUtf8(file.readAll());
}

TEST(SettingsUserDefaults, TheApplicationsKeysAreWrittenAsThemselvesAndReadByTheirType) {
  QTemporaryDir dir;
  const QString path = dir.filePath("settings.ini");
  // The text is itself valid JSON, so a reader that parsed whatever it could would return an
  // object instead of this string.
  const std::string bookmark = R"({"path":"/tmp/out","dev":1,"ino":2})";
  {
    SettingsUserDefaults defaults(path);
    defaults.setBool("DontAutoSplit", true);
    defaults.setInt("kLastOpenedWindows", 5);
    defaults.setText("LastJobName", "2024");
    defaults.setText("JoinRows", "3");
    defaults.setText("DecodeErrorReplacement", "");
    defaults.setText("OutputFolderBookmark", bookmark);
    defaults.sync();
  }
  // Splitting makes contains() compare whole lines, so a quoted LastJobName="2024" would not pass
  // for LastJobName=2024.
  const QStringList lines = fileText(path).split(QLatin1Char('\n'));
  for (const char* line : {"DontAutoSplit=true", "kLastOpenedWindows=5", "LastJobName=2024", "JoinRows=3",
                           "DecodeErrorReplacement="}) {
    EXPECT_TRUE(lines.contains(QLatin1String(line))) << line << " in\n" << lines.join('\n').toStdString();
  }
  SettingsUserDefaults reopened(path);
  EXPECT_EQ(reopened.object("LastJobName"), json("2024"));
  EXPECT_EQ(reopened.object("JoinRows"), json("3"));
  EXPECT_EQ(reopened.intValue("JoinRows", -1), -1) << "a text is no integer";
  EXPECT_EQ(reopened.object("kLastOpenedWindows"), json(5));
  EXPECT_EQ(reopened.object("DontAutoSplit"), json(true));
  EXPECT_EQ(reopened.object("DecodeErrorReplacement"), json(""));
  EXPECT_EQ(reopened.textValue("OutputFolderBookmark", ""), bookmark) << "a bookmark is a text, not a record";
}

TEST(SettingsUserDefaults, ValuesAPersonTypedAreReadByTheirKeysType) {
  QTemporaryDir dir;
  const QString path = dir.filePath("settings.ini");
  { SettingsUserDefaults created(path); }
  // Append adds the lines after whatever the store above left in the file instead of replacing it.
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::Append));
  file.write("LastJobName=2024\nJoinRows=3\nFillType=2\nOpenLastLogAfterComplete=true\n"
             "QuitAfterComplete=yes please\nEncodeErrorReplacement=[x]\n");
  // Closing flushes QFile's buffer, so the store opened next finds all the lines.
  file.close();
  SettingsUserDefaults defaults(path);
  EXPECT_EQ(defaults.object("LastJobName"), json("2024"));
  EXPECT_EQ(defaults.object("JoinRows"), json("3"));
  EXPECT_EQ(defaults.object("FillType"), json(2));
  EXPECT_TRUE(defaults.boolValue("OpenLastLogAfterComplete", false));
  EXPECT_FALSE(defaults.boolValue("QuitAfterComplete", false)) << "not a boolean: the reader's fallback";
  // "[x]" opens like a JSON array but does not parse as one, and must come back unchanged as text.
  EXPECT_EQ(defaults.textValue("EncodeErrorReplacement", "?"), "[x]");
}

TEST(SettingsUserDefaults, AFileOfTheEarlierFormIsRead) {
  QTemporaryDir dir;
  const QString path = dir.filePath("settings.ini");
  // The outer braces make a JSON object because their one element is a pair that starts with a
  // string; the path thus maps to an array of two records.
  const json operations = {{"/tmp/a.csv", json::array({{{"Code", 101}}, {{"Code", 901}}})}};
  const std::string bookmark = R"({"path":"/tmp/out","dev":1,"ino":2})";
  {
    // Every value as its JSON text, as the application wrote them before.
    QSettings raw(path, QSettings::IniFormat);
    raw.setValue("LastJobName", "\"2024\"");
    raw.setValue("DecodeErrorReplacement", "\"\"");
    // dump() quotes the text and escapes its inner quotes, so exactly one layer of JSON must come
    // off: stopping early leaves the quotes, and a second parse gives an object.
    raw.setValue("OutputFolderBookmark", QString::fromStdString(json(bookmark).dump()));
    raw.setValue("kLastOpenedWindows", "3");
    raw.setValue("DontAutoSplit", "true");
    raw.setValue("LastOperations", QString::fromStdString(operations.dump()));
  }
  SettingsUserDefaults defaults(path);
  EXPECT_EQ(defaults.object("LastJobName"), json("2024"));
  EXPECT_EQ(defaults.object("DecodeErrorReplacement"), json(""));
  EXPECT_EQ(defaults.textValue("OutputFolderBookmark", ""), bookmark);
  EXPECT_EQ(defaults.object("kLastOpenedWindows"), json(3));
  EXPECT_TRUE(defaults.boolValue("DontAutoSplit", false));
  EXPECT_EQ(defaults.object("LastOperations"), operations);
  defaults.sync();
  // No setter ran on this store, so the new form on disk is the store's own doing.
  EXPECT_TRUE(fileText(path).contains(QLatin1String("LastJobName=2024"))) << "rewritten in the present form";
  SettingsUserDefaults reopened(path);
  // The bare 2024 must still be a text after the rewrite; taking it for JSON once more would yield
  // a number.
  EXPECT_EQ(reopened.object("LastJobName"), json("2024"));
}

}  // namespace
}  // namespace quarlo
