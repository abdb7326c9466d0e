/*
 * Tests a store of JSON values under text keys, in a form held in memory and in one that saves
 * itself to a file. Both share the same typed setters and readers, and snapshot gives the whole
 * content as one JSON object. The file form reports trouble as text instead of throwing, so the
 * tests look at loadError after construction and at lastSaveError after a change.
 */
#include "model/MemoryUserDefaults.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "support/ScratchFolder.h"
#include "model/JsonFileUserDefaults.h"

namespace quarlo {
namespace {

using nlohmann::json;

// Numbers convert between kinds, but texts do not: true reads as the integer 1, 2.75 is cut to 2
// and 0 reads as false, while the text "12" gives the integer fallback 7. A text reader accepts
// stored texts alone.
TEST(UserDefaults, TypedReadersTakeOnlyTheirKindElseTheFallback) {
  struct Case {
    const char* name;
    // No value means the key is never set, which differs from the "null" case, where a JSON null
    // is stored; both read as the fallback.
    std::optional<json> stored;
    bool asBool;
    std::int64_t asInt;
    std::string asText;
  };
  const Case cases[] = {
      {"unset", std::nullopt, true, 7, "fb"},
      {"true", true, true, 1, "fb"},
      {"false", false, false, 0, "fb"},
      {"integer", 42, true, 42, "fb"},
      {"zero", 0, false, 0, "fb"},
      {"negative", -5, true, -5, "fb"},
      {"real", 2.75, true, 2, "fb"},
      {"text", "hello", true, 7, "hello"},
      {"text of digits is no integer", "12", true, 7, "12"},
      {"object", json{{"a", 1}}, true, 7, "fb"},
      {"null", nullptr, true, 7, "fb"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryUserDefaults defaults;
    if (c.stored) defaults.setObject("Key", *c.stored);
    EXPECT_EQ(defaults.boolValue("Key", true), c.asBool);
    EXPECT_EQ(defaults.intValue("Key", 7), c.asInt);
    EXPECT_EQ(defaults.textValue("Key", "fb"), c.asText);
  }
}

TEST(UserDefaults, SetReplacesRemoveForgetsAndObjectsComeBackWhole) {
  MemoryUserDefaults defaults;
  defaults.setInt("Count", 1);
  // A key has no fixed kind: the text takes the place of the integer.
  defaults.setText("Count", "one");
  EXPECT_EQ(defaults.object("Count"), json("one"));

  const json files = json::array({json{{"FilePath", "/a"}}, json{{"FilePath", "/b"}}});
  defaults.setObject("Files", files);
  EXPECT_EQ(defaults.object("Files"), files);

  defaults.remove("Count");
  // Removing a key that was never set does nothing.
  defaults.remove("NeverSet");
  EXPECT_FALSE(defaults.object("Count").has_value());
  EXPECT_EQ(defaults.snapshot(), json({{"Files", files}}));
}

TEST(UserDefaults, StartsFromTheMembersOfAnObject) {
  MemoryUserDefaults defaults(json{{"DecodeErrorReplacement", "?"}, {"Flag", true}});
  EXPECT_EQ(defaults.textValue("DecodeErrorReplacement", ""), "?");
  EXPECT_TRUE(defaults.boolValue("Flag", false));
  // An array has no named members, so the store starts empty.
  EXPECT_EQ(MemoryUserDefaults(json::array({1})).snapshot(), json::object());
}

using testing::readWholeFile;
using testing::ScratchFolder;
using testing::writeWholeFile;

TEST(JsonFileUserDefaults, AMissingFileIsAnEmptyStoreAndChangesAreSavedPrivately) {
  ScratchFolder scratch;
  const auto path = scratch / "defaults.json";
  {
    // The inner block ends this store before the file is read again, so the second store can know
    // the values only from disk.
    JsonFileUserDefaults defaults(path);
    EXPECT_EQ(defaults.loadError(), "");
    EXPECT_EQ(defaults.snapshot(), json::object());
    // The bytes of U+FFFD, to show that text beyond ASCII survives the file.
    defaults.setText("DecodeErrorReplacement", "\xEF\xBF\xBD");
    defaults.setObject("Files", json::array({1, "two"}));
    defaults.setBool("Gone", true);
    defaults.remove("Gone");
    EXPECT_EQ(defaults.lastSaveError(), "");
  }
  const JsonFileUserDefaults reloaded(path);
  EXPECT_EQ(reloaded.loadError(), "");
  EXPECT_EQ(reloaded.snapshot(),
            json({{"DecodeErrorReplacement", "\xEF\xBF\xBD"}, {"Files", json::array({1, "two"})}}));
  struct stat info {};
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  // The mask leaves the permission bits without the file type; 0600 lets only the owner read and
  // write.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(JsonFileUserDefaults, AnUnusableFileIsReportedAndMovedAsideNotOverwritten) {
  struct Case {
    const char* name;
    std::string content;
    std::string error;  // after the path
  };
  const Case cases[] = {
      {"malformed", "{\"A\": ", ": malformed JSON: parse error at line 1, column 7: syntax error "
                                "while parsing value - unexpected end of input; expected '[', "
                                "'{', or a literal"},
      {"not an object", "[1, 2]", ": the user defaults file is not a JSON object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder scratch;
    const auto path = scratch / "defaults.json";
    writeWholeFile(path, c.content);
    JsonFileUserDefaults defaults(path);
    EXPECT_EQ(defaults.loadError(), path.string() + c.error);
    EXPECT_EQ(defaults.snapshot(), json::object());
    EXPECT_EQ(readWholeFile(path), c.content);  // reading alone changes nothing

    // The first change is what moves the bad file aside, under its name plus ".malformed", before
    // a new one takes its place.
    defaults.setInt("Count", 3);
    EXPECT_EQ(defaults.lastSaveError(), "");
    EXPECT_EQ(readWholeFile(path.string() + ".malformed"), c.content);
    // A fresh store reads the new file: it holds the changed key alone, with nothing merged from
    // the old content.
    EXPECT_EQ(JsonFileUserDefaults(path).snapshot(), json({{"Count", 3}}));
  }
}

TEST(JsonFileUserDefaults, ASaveThatFailsIsReportedAndTheValueKeptInMemory) {
  ScratchFolder scratch;
  // Never created at this point, so the save fails for want of a parent folder.
  const auto folder = scratch / "gone";
  JsonFileUserDefaults defaults(folder / "defaults.json");
  defaults.setInt("Count", 1);
  EXPECT_EQ(defaults.lastSaveError(), (folder / "defaults.json").string() + ": No such file or directory");
  EXPECT_EQ(defaults.intValue("Count", 0), 1);  // still held in memory

  // A folder in the file's place is reported, and neither moved nor replaced.
  std::filesystem::create_directories(folder / "defaults.json");
  // The parent folder now exists, so both errors come from the folder standing where the file
  // should be. Unlike a file with bad content, it is not renamed to make room.
  JsonFileUserDefaults blocked(folder / "defaults.json");
  EXPECT_EQ(blocked.loadError(), (folder / "defaults.json").string() + ": Is a directory");
  blocked.setInt("Count", 2);
  EXPECT_EQ(blocked.lastSaveError(), (folder / "defaults.json").string() + ": Is a directory");
  EXPECT_TRUE(std::filesystem::is_directory(folder / "defaults.json"));
}

}  // namespace
}  // namespace quarlo
