// The Preferences window's logic: what its controls show for the stored defaults, what each
// change stores, and that a change is seen by the next file added, the next preview and the
// next run without anything made again.
#include <gtest/gtest.h>

#include "FakeMainWindowView.h"
#include "editor/MainWindowDefaults.h"
#include "model/Bookmark.h"
#include "model/RecordKeys.h"

namespace quarlo {
namespace {

using testing::MainWindowHarness;

// Checks the preferences logic first against a store in memory and then inside a full window
// harness. Reading the controls translates stored values into a form, and each click or saved text
// writes straight back to the store. Adding a file, previewing and running read that same store
// when they start, so a change needs no notification to take effect.
TEST(PreferencesTest, TheControlsShowTheStoredDefaults) {
  struct Case {
    const char* name;
    nlohmann::json stored;
    PreferencesForm shown;
  };
  // The form lists the decode text, the encode text, auto split, open last log and open output
  // folder. Keys beginning with "Dont" are shown inverted: DontAutoSplit true gives an auto split
  // of false, and a missing key counts as false.
  const Case cases[] = {
      {"nothing stored", nlohmann::json::object(), {"?", "?", true, false, true}},
      {"every default set",
       {{"DecodeErrorReplacement", "#"},
        {"EncodeErrorReplacement", ""},
        {"DontAutoSplit", true},
        {"OpenLastLogAfterComplete", true},
        {"DontOpenOutputFolderAfterComplete", true}},
       {"#", "", false, true, false}},
      {"false booleans", {{"DontAutoSplit", false}, {"OpenLastLogAfterComplete", false}}, {"?", "?", true, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryUserDefaults defaults(c.stored);
    EXPECT_EQ(Preferences(defaults).preferencesMenuItemClicked(), c.shown);
  }
}

TEST(PreferencesTest, EachClickNegatesItsDefaultAndEmptyTextsAreStoredAsEmpty) {
  MemoryUserDefaults defaults;
  Preferences preferences(defaults);
  preferences.preferencesWindowAutoSplitButtonClicked();
  preferences.preferencesWindowOpenLastLogFileAfterCompleteButtonClicked();
  preferences.preferencesWindowOpenOutputFolderAfterCompleteButtonClicked();
  // The three clicks turn true, false, true into false, true, false, while the two texts keep
  // their defaults.
  EXPECT_EQ(preferences.preferencesMenuItemClicked(), (PreferencesForm{"?", "?", false, true, false}));
  EXPECT_EQ(defaults.object(keys::DontAutoSplit), nlohmann::json(true));
  preferences.preferencesWindowAutoSplitButtonClicked();
  // The second click stores an explicit false and does not remove the key.
  EXPECT_EQ(defaults.object(keys::DontAutoSplit), nlohmann::json(false));

  preferences.preferencesWindowSaveTextFieldsToDefaults("", "*");
  EXPECT_EQ(defaults.object(keys::DecodeErrorReplacement), nlohmann::json(""));
  EXPECT_EQ(preferences.preferencesMenuItemClicked().decodeErrorReplacement, "") << "only a missing value is \"?\"";
  EXPECT_EQ(preferences.preferencesMenuItemClicked().encodeErrorReplacement, "*");
}

TEST(PreferencesTest, AChangeIsSeenByTheNextFileAddedTheNextPreviewAndTheNextRun) {
  MainWindowHarness h;
  Preferences& preferences = h.delegate.preferences();
  // Not valid UTF-8 (so tab-delimited), and a character Windows Latin 1 cannot hold.
  const std::string before = h.writeFile("before.csv", "\xE2\x98\x83\tx\xC3y\n");
  h.editor().addInputFiles({before}, 0, true, false);
  EXPECT_EQ(h.files()[0].operations.front().intValue(RecordKey::IntArg1, 0), 17);

  preferences.preferencesWindowAutoSplitButtonClicked();
  const std::string after = h.writeFile("after.txt", "x\n");
  // The second file is added unselected at index 1, so the first one stays selected for the
  // preview below.
  h.editor().addInputFiles({after}, 1, false, false);
  EXPECT_EQ(h.files()[1].operations.front().intValue(RecordKey::IntArg1, 0), 0) << "no split for the next file";
  EXPECT_EQ(h.files()[0].operations.front().intValue(RecordKey::IntArg1, 0), 17) << "a listed file keeps its own";

  preferences.preferencesWindowSaveTextFieldsToDefaults("<bad>", "<none>");
  h.files()[0].operations.back().set(RecordKey::IntArg2, 12);  // encode as Windows Latin 1
  h.preview().previewTypeMenuItemClicked(3);
  EXPECT_NE(h.view.previewText.find("<none>"), std::string::npos) << h.view.previewText;

  const std::string output = (h.scratch / "out").string();
  // The folder must exist before the bookmark to it is created, because the bookmark's data is
  // dereferenced without a check.
  std::filesystem::create_directory(output);
  h.defaults.setText(keys::OutputFolderBookmark, *bookmark::create(output).data);
  preferences.preferencesWindowOpenOutputFolderAfterCompleteButtonClicked();  // reveal nothing
  h.run().runButtonPressed();
  // The run has to finish before its output is read.
  h.waitForRun();
  EXPECT_TRUE(h.view.revealed.empty());
  const std::string written = testing::readWholeFile(output + "/before.csv");
  // The expected start is 6 + 1 + 1 + 5 = 13 characters long: the snowman failed to encode and the
  // stray byte after "x" failed to decode.
  EXPECT_EQ(written.substr(0, 13), "<none>\tx<bad>") << written;
}

}  // namespace
}  // namespace quarlo
