// The clipboard data window's own rules: opening it, coming back at launch, the Split and
// Join sheets with their remembered records, the Perform and Join items, and Undo and Redo.
#include "clipboard/ClipboardDataController.h"

#include <gtest/gtest.h>

#include "support/FakeClipboardWindow.h"
#include "support/GridText.h"
#include "support/RecordBuilders.h"
#include "clipboard/ClipboardDefaults.h"
#include "model/MemoryUserDefaults.h"
#include "model/OperationCode.h"

namespace quarlo {
namespace {

using testing::gridText;
using testing::record;
using K = RecordKey;
using Mode = ClipboardWorkspace::DisplayMode;

// The window as the controller sees it, recording what it was asked to show.
struct FakeDataWindow : ClipboardDataWindowView {
  bool onScreen = false;
  bool helpShown = false;
  // Set by bringToFront and never cleared by the fake itself.
  bool inFront = false;
  // The sheet now open, or empty when there is none.
  std::optional<ClipboardSheet> sheet;
  std::vector<testing::Alert> alerts;
  std::string status;
  std::string title;
  std::string text;
  // True for the grid, false for the text, and empty while the help covers both or before anything
  // was shown.
  std::optional<bool> showsGrid;

  bool isOnScreen() const override { return onScreen; }
  void showHelpPanel() override {
    helpShown = true;
    showsGrid.reset();
  }
  // Also puts the window on screen, as opening it would. A test imitates closing by setting
  // onScreen back to false.
  void bringToFront() override { onScreen = inFront = true; }
  void openSheet(ClipboardSheet opened) override { sheet = opened; }
  // Only the sheet that is open can be closed. If the controller closed the wrong one, sheet would
  // stay set and the check after Done or Cancel would fail.
  void closeSheet(ClipboardSheet closed) override {
    if (sheet == closed) sheet.reset();
  }
  void showAlertSheet(std::string_view message, std::string_view information) override {
    alerts.push_back({"sheet", std::string(message), std::string(information)});
  }
  void showErrorAlertSheet(std::string_view message) override { alerts.push_back({"error sheet", std::string(message), ""}); }
  void showErrorAlert(std::string_view message) override { alerts.push_back({"error", std::string(message), ""}); }
  void showStatus(std::string_view shown, bool) override { status = std::string(shown); }
  // Showing the text or the grid takes the help away, just as showHelpPanel clears showsGrid, so
  // the two states exclude each other.
  void showGrid(bool grid) override {
    helpShown = false;
    showsGrid = grid;
  }
  void refitColumns(std::size_t) override {}
  void reloadGrid() override {}
  void setTitle(std::string_view shown) override { title = std::string(shown); }
  void setText(std::string_view shown) override { text = std::string(shown); }
  void setToolbarItemsEnabled(bool) override {}
};

struct CountingPasteboard : testing::FakePasteboard {
  int reads = 0;
  // Counts the attempt before passing it on, so a read that finds no text counts too.
  std::optional<std::string> readText() override {
    ++reads;
    return FakePasteboard::readText();
  }
};

// The controller is declared last, so it is destroyed before the window, pasteboard and defaults
// it was given.
struct ControllerFixture : ::testing::Test {
  MemoryUserDefaults defaults;
  FakeDataWindow window;
  CountingPasteboard pasteboard;
  ClipboardDataController controller{defaults};

  // The view and pasteboard are attached before a test presses any button, since the handlers show
  // their results through them.
  ControllerFixture() { controller.setView(window, pasteboard); }

  // Goes through the Refresh button, so the text takes the same path as in use and the read is
  // counted.
  void refreshWith(std::string text) {
    pasteboard.text = std::move(text);
    controller.clipboardDataWindowRefreshNowButtonPressed();
  }
  // The button press has to come first: opening the sheet refills the separators and the quotes
  // checkbox from the remembered record and would overwrite values set earlier. Separators are
  // given as typed, with a backslash and a letter for a line feed. The two split checkboxes are
  // left as the form has them.
  void split(const char* lines, const char* columns, bool removeQuotes = false) {
    controller.clipboardDataWindowSplitButtonPressed();
    controller.splitForm().lineSeparator = lines;
    controller.splitForm().columnSeparator = columns;
    controller.splitForm().removeQuotes = removeQuotes;
    controller.clipboardDataSplitWindowDoneButtonPressed();
  }
};

TEST_F(ControllerFixture, OpeningTheWindowShowsTheHelpAndNeverReadsTheClipboard) {
  pasteboard.text = "a,b";
  controller.clipboardDataWindowMenuItemClicked();
  EXPECT_TRUE(window.helpShown);
  EXPECT_TRUE(window.inFront);
  // Opening shows the help without touching the clipboard, although text is waiting there. Reading
  // is left to Refresh.
  EXPECT_EQ(pasteboard.reads, 0);
  EXPECT_EQ(controller.displayMode(), Mode::kHelp);
  EXPECT_EQ(window.title, "");  // nothing was loaded, so nothing was redrawn

  refreshWith("a,b");
  EXPECT_EQ(controller.displayMode(), Mode::kText);
  // Opening a window already on screen only brings it to the front: the text stays.
  controller.clipboardDataWindowMenuItemClicked();
  EXPECT_EQ(controller.displayMode(), Mode::kText);
  EXPECT_EQ(window.status, "Refreshed from clipboard.");

  // Closed and opened again: the help, an empty status line, and the grid left as it was.
  window.onScreen = false;
  controller.clipboardDataWindowMenuItemClicked();
  EXPECT_EQ(controller.displayMode(), Mode::kHelp);
  EXPECT_TRUE(window.helpShown);
  EXPECT_EQ(window.status, "");
  EXPECT_EQ(gridText(controller.workspace().clipboardDataArray()), "a,b");
  // The single read is the Refresh; none of the three openings added one.
  EXPECT_EQ(pasteboard.reads, 1);
}

TEST_F(ControllerFixture, ComingBackAtLaunchShowsTheRefreshedTextWithoutTheHelp) {
  pasteboard.text = "x\ny";
  // Refreshes by itself, without a button press, and so replaces the help that a normal opening
  // shows.
  controller.prepareToReopen();
  EXPECT_EQ(pasteboard.reads, 1);
  EXPECT_EQ(controller.displayMode(), Mode::kText);
  EXPECT_FALSE(window.helpShown);
  EXPECT_EQ(window.text, "x\ny");
  // The text counts as one line although it contains a line feed, because nothing has split it
  // yet. The three characters include that line feed.
  EXPECT_EQ(window.title, "Clipboard Data - 1 line, 1 column (3 characters total)");
}

TEST_F(ControllerFixture, ComingBackAtLaunchToAClipboardWithoutTextShowsTheHelp) {
  controller.prepareToReopen();
  EXPECT_EQ(controller.displayMode(), Mode::kHelp);
  EXPECT_TRUE(window.helpShown);
  // The title is set here, without counts, whereas opening the window from the menu leaves it
  // untouched.
  EXPECT_EQ(window.title, "Clipboard Data");
}

TEST_F(ControllerFixture, TheSplitSheetFillsFromTheRememberedRecordAndKeepsItsCheckboxes) {
  struct Case {
    const char* name;
    std::optional<OperationRecord> remembered;
    std::string lines, columns;
    bool removeQuotes;
  };
  // The quotes checkbox follows the value 32 alone. 17 is 16 + 1 and leaves it off, while 49 is 32
  // + 16 + 1 and turns it on. Stored separators are real characters and come back in the fields as
  // backslash text.
  const Case cases[] = {
      {"nothing remembered", std::nullopt, "", "", false},
      {"separators in their typed form", record(op::Split, {{K::Arg1, "\r\n"}, {K::Arg2, "\t"}, {K::IntArg1, 17}}),
       "\\r\\n", "\\t", false},
      {"remove quotes alone", record(op::Split, {{K::Arg1, "\n"}, {K::IntArg1, 32}}), "\\n", "", true},
      {"remove quotes among the split flags", record(op::Split, {{K::Arg2, ";"}, {K::IntArg1, 49}}), "", ";", true},
  };
  for (const Case& c : cases) {
    // Drops every remembered record at once, so a case sees only what it stores itself, and the
    // first case sees nothing.
    defaults.remove(clipboard_keys::ClipboardDataLastKey);
    if (c.remembered) storeLastDictionaryToDefaults(defaults, *c.remembered, clipboard_keys::ClipboardDataSplitKey);
    controller.splitForm().splitLinesIntoColumns = false;  // left off by the user
    controller.clipboardDataWindowSplitButtonPressed();
    EXPECT_EQ(window.sheet, ClipboardSheet::Split) << c.name;
    EXPECT_EQ(controller.splitForm().lineSeparator, c.lines) << c.name;
    EXPECT_EQ(controller.splitForm().columnSeparator, c.columns) << c.name;
    EXPECT_EQ(controller.splitForm().removeQuotes, c.removeQuotes) << c.name;
    // Still on for a record of 32, which carries neither split flag: the two split checkboxes keep
    // their state in the form and ignore the record.
    EXPECT_TRUE(controller.splitForm().splitClipboardIntoLines) << c.name;
    EXPECT_FALSE(controller.splitForm().splitLinesIntoColumns) << c.name << ": the checkboxes are not refilled";
    controller.clipboardDataSplitWindowCancelButtonPressed();
    EXPECT_FALSE(window.sheet) << c.name;
  }
}

TEST_F(ControllerFixture, DoneInTheSplitSheetPerformsRemembersAndEnablesPerformAndJoin) {
  refreshWith("name,\"a,b\"\nx,y");
  EXPECT_FALSE(controller.workspace().toolbarItemsEnabled());
  split("\\n", ",", true);
  EXPECT_FALSE(window.sheet);
  // The comma between the quotes does not cut, and the quotes themselves are gone, so the first
  // line gives two cells, not three.
  EXPECT_EQ(controller.workspace().clipboardDataArray(), (Grid{{"name", "a,b"}, {"x", "y"}}));
  EXPECT_EQ(controller.displayMode(), Mode::kGrid);
  EXPECT_TRUE(controller.workspace().toolbarItemsEnabled());
  // The typed backslash form is turned into a real line feed before it is stored. The flags are 1
  // for splitting into lines, 16 for splitting into columns and 32 for removing quotes, together
  // 49.
  EXPECT_EQ(lastDictionaryFromDefaults(defaults, clipboard_keys::ClipboardDataSplitKey),
            record(op::Split, {{K::Arg1, "\n"}, {K::Arg2, ","}, {K::IntArg1, 1 | 16 | 32}}));
  EXPECT_EQ(controller.workspace().clipboardDataOperationsArray().back().code(), op::Split);

  // A split checkbox turned off leaves its separator out of the record.
  controller.clipboardDataWindowSplitButtonPressed();
  // Changed after the sheet opened, which has just refilled "\\n", "," and the quotes checkbox
  // from the record above. Without this flag 49 becomes 33 and the column separator is stored
  // empty.
  controller.splitForm().splitLinesIntoColumns = false;
  controller.clipboardDataSplitWindowDoneButtonPressed();
  EXPECT_EQ(lastDictionaryFromDefaults(defaults, clipboard_keys::ClipboardDataSplitKey),
            record(op::Split, {{K::Arg1, "\n"}, {K::Arg2, ""}, {K::IntArg1, 1 | 32}}));
  // The second Split starts from the loaded text again, not from the grid the first one made. With
  // no column separator the whole line stays one cell, and its quotes stay too, even though the
  // flag to remove them is set.
  EXPECT_EQ(controller.workspace().clipboardDataArray()[0][0], "name,\"a,b\"");

  // A Refresh disables the two items again; Cancel in the sheet enables nothing.
  refreshWith("p;q");
  controller.clipboardDataWindowSplitButtonPressed();
  controller.clipboardDataSplitWindowCancelButtonPressed();
  EXPECT_FALSE(controller.workspace().toolbarItemsEnabled());
  // The Refresh started a new list and Cancel added nothing to it.
  EXPECT_EQ(controller.workspace().clipboardDataOperationsArray().size(), 0u);
}

TEST_F(ControllerFixture, TheJoinSheetFillsFromItsRecordAndPutsTheTextOnTheClipboard) {
  refreshWith("a,b\nc");
  split("\\n", ",");
  controller.clipboardDataWindowJoinButtonPressed();
  EXPECT_EQ(window.sheet, ClipboardSheet::Join);
  // The Split just remembered does not leak into this sheet, because each sheet reads the record
  // under its own key.
  EXPECT_EQ(controller.joinForm().lineSeparator, "");
  EXPECT_FALSE(controller.joinForm().addQuotes);
  controller.joinForm().lineSeparator = "\\r\\n";
  controller.joinForm().columnSeparator = "\\t";
  controller.joinForm().addQuotes = true;
  controller.clipboardDataJoinWindowDoneButtonPressed();
  EXPECT_FALSE(window.sheet);
  // The clipboard receives the real characters, not the typed form. The second row has one cell,
  // so it gets no tab.
  EXPECT_EQ(pasteboard.text, "\"a\"\t\"b\"\r\n\"c\"");
  EXPECT_EQ(controller.displayMode(), Mode::kText);
  EXPECT_EQ(window.title, "Clipboard Data");
  // Here the value 1 means adding quotes, unlike in a Split record, where 1 stands for splitting
  // into lines.
  EXPECT_EQ(lastDictionaryFromDefaults(defaults, clipboard_keys::ClipboardDataJoinKey),
            record(op::Join, {{K::Arg1, "\r\n"}, {K::Arg2, "\t"}, {K::IntArg1, 1}}));

  // Empties the form so that the values checked next can come only from the remembered record, not
  // from what was typed before.
  controller.joinForm() = JoinForm{};
  controller.clipboardDataWindowJoinButtonPressed();
  EXPECT_EQ(controller.joinForm().lineSeparator, "\\r\\n");
  EXPECT_EQ(controller.joinForm().columnSeparator, "\\t");
  EXPECT_TRUE(controller.joinForm().addQuotes);
  controller.clipboardDataJoinWindowCancelButtonPressed();
  EXPECT_FALSE(window.sheet);
  // The list holds the Split and the one Join. The second opening of the sheet ended in Cancel and
  // left both as they were.
  EXPECT_EQ(controller.workspace().clipboardDataOperationsArray().back().code(), op::Join);
  EXPECT_EQ(controller.workspace().clipboardDataOperationsArray().size(), 2u) << "Cancel performs nothing";
}

TEST_F(ControllerFixture, UndoAndRedoAreOfferedOnlyInTheKeyWindowAndNamedAfterTheOperation) {
  // Without any operation there is nothing to undo, and the menu item keeps its bare title.
  EXPECT_FALSE(controller.canUndo(true));
  EXPECT_EQ(controller.undoMenuItemTitle(), "Undo");
  refreshWith("a\nb\nc");
  split("\\n", "");
  // Covers rows 0 and 1, which is why "c" stays a line of its own after the merge.
  controller.workspace().selected2DIndexSet().addInfiniteRowIndexesInRange(0, 2);
  const std::optional<ClipboardPrompt> prompt = controller.commands().promptFor(op::MergeUp);
  ASSERT_TRUE(prompt);
  controller.commands().promptConfirmed(*prompt, "+");
  // Merging up leaves the result at the upper line, with the typed text between the two cells.
  EXPECT_EQ(gridText(controller.workspace().clipboardDataArray()), "a+b/c");

  EXPECT_TRUE(controller.canUndo(true));
  EXPECT_FALSE(controller.canUndo(false)) << "Undo in another window never undoes a grid operation";
  EXPECT_FALSE(controller.canRedo(true));
  EXPECT_EQ(controller.undoMenuItemTitle(), "Undo Merge Up");
  controller.undoMenuItemClicked();
  EXPECT_EQ(gridText(controller.workspace().clipboardDataArray()), "a/b/c");
  EXPECT_EQ(window.status, "Undo Last operation performed.");
  // Undo and Redo trade places: after undoing, only Redo is offered, under the same operation
  // name, and redoing brings Undo back.
  EXPECT_FALSE(controller.canUndo(true));
  EXPECT_TRUE(controller.canRedo(true));
  EXPECT_FALSE(controller.canRedo(false));
  EXPECT_EQ(controller.redoMenuItemTitle(), "Redo Merge Up");
  controller.redoMenuItemClicked();
  EXPECT_EQ(gridText(controller.workspace().clipboardDataArray()), "a+b/c");
  EXPECT_EQ(controller.undoMenuItemTitle(), "Undo Merge Up");

  // Only the last command can be undone: the next one replaces the history.
  controller.commands().perform(op::FlipVertical);
  EXPECT_EQ(controller.undoMenuItemTitle(), "Undo Flip Vertical");
  controller.undoMenuItemClicked();
  // The flip replaced the merge in the history, so once it is undone no step is left and the
  // merged grid stays.
  EXPECT_FALSE(controller.canUndo(true));
  EXPECT_EQ(gridText(controller.workspace().clipboardDataArray()), "a+b/c");
}

}  // namespace
}  // namespace quarlo
