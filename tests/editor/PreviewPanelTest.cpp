// The preview panel: table columns from the widest row, the ten-row window and its line
// numbers, empty cells and their tags, the arrow keys, and the two text views.
#include <gtest/gtest.h>

#include "FakeMainWindowView.h"
#include "model/OperationCode.h"
#include "model/RecordKeys.h"
#include "support/RecordBuilders.h"

namespace quarlo {
namespace {

using testing::MainWindowHarness;

// Feeds the preview panel with known rows or text and checks what it gives the view. Some tests
// overwrite the shared preview state after a file has been added, while others let a real preview
// run fill it. The panel combines that state with its start line, the selected file and the stored
// defaults to produce columns, cells and text. Runs may outlast the call that started them, so the
// last test pumps the dispatcher until they end.
PreviewRows numberedRows(int count, std::size_t fields) {
  PreviewRows rows;
  for (int i = 1; i <= count; ++i) rows.push_back(std::vector<std::string>(fields, "r" + std::to_string(i)));
  return rows;
}

class PreviewPanelTest : public ::testing::Test {
 protected:
  /// One selected file whose preview state is `rows` on both sides, with `lines` counted.
  void showRows(PreviewRows rows, std::int64_t lines) {
    // The file goes in first and selected, because its own preview fills the same state and would
    // overwrite rows set earlier.
    h.editor().addInputFiles({h.writeFile("in.csv", "a,b\n")}, 0, true, false);
    // The input side takes a copy and the output side then takes the original by move. In the
    // opposite order the input would be copied from a vector already emptied.
    h.delegate.context().preview.previewInputRows = rows;
    h.delegate.context().preview.previewOutputRows = std::move(rows);
    h.delegate.context().preview.linesInCurrentFile = lines;
    h.preview().showPreview();
  }
  std::vector<std::string> identifiers(const std::vector<PreviewColumn>& columns) {
    std::vector<std::string> out;
    for (const PreviewColumn& column : columns) out.push_back(column.identifier);
    return out;
  }

  MainWindowHarness h;
};

TEST_F(PreviewPanelTest, ColumnsFollowTheWidestRow) {
  // The widest row has three fields, which gives four columns: one for the line number and one for
  // each field. The shorter second row does not narrow the table.
  showRows({{"a", "b", "c"}, {"d"}}, 2);
  EXPECT_EQ(identifiers(h.view.inputColumns), (std::vector<std::string>{"Cil0", "Cil1", "Cil2", "Cil3"}));
  EXPECT_EQ(identifiers(h.view.outputColumns), (std::vector<std::string>{"Col0", "Col1", "Col2", "Col3"}));
  EXPECT_EQ(h.view.inputColumns[0], (PreviewColumn{"Cil0", "", 65}));
  EXPECT_EQ(h.view.inputColumns[3], (PreviewColumn{"Cil3", "3", 80}));

  // A single one-field row leaves two columns, and no rows at all still leave the line number
  // column.
  h.delegate.context().preview.previewInputRows = {{"x"}};
  h.delegate.context().preview.previewOutputRows = {};
  h.preview().updatePreviewPanel();
  EXPECT_EQ(identifiers(h.view.inputColumns), (std::vector<std::string>{"Cil0", "Cil1"}));
  EXPECT_EQ(identifiers(h.view.outputColumns), (std::vector<std::string>{"Col0"}));
}

TEST_F(PreviewPanelTest, AtMostTenRowsNumberedFromTheStartLine) {
  showRows(numberedRows(25, 1), 25);
  EXPECT_EQ(h.preview().numberOfRows(PreviewTable::Input), 10);
  // Option down moves the start by a full window of ten, from 1 to 11, and needs no selected row.
  h.preview().previewTableViewAlternateDownKeyPressed(PreviewTable::Input, std::nullopt);
  ASSERT_EQ(h.preview().startPreviewFromLine(), 11);
  EXPECT_EQ(h.preview().cell(PreviewTable::Input, 0, 0).text, "11");
  // Field 0 is the line number and the fields proper start at 1, so row 0 now shows the eleventh
  // record.
  EXPECT_EQ(h.preview().cell(PreviewTable::Input, 0, 1).text, "r11");
  EXPECT_EQ(h.preview().cell(PreviewTable::Output, 9, 1).text, "r20");
}

TEST_F(PreviewPanelTest, MissingFieldsAreEmptyCellsButEmptyFieldsAreNot) {
  showRows({{"a", "", "c"}, {"d"}}, 2);
  PreviewPanel& panel = h.preview();
  struct Case {
    PreviewTable table;
    std::int64_t row;
    std::int64_t field;
    bool empty;
  };
  // Fields count from 1. Row 0 has three of them, the second one empty but present; row 1 has only
  // the first, so 2 and 3 are missing; row 2 does not exist, so even its field 1 counts as empty.
  const Case cases[] = {
      {PreviewTable::Input, 0, 2, false},  // present, though empty
      {PreviewTable::Input, 1, 1, false},  {PreviewTable::Input, 1, 2, true},
      {PreviewTable::Input, 1, 3, true},   {PreviewTable::Output, 1, 3, true},
      {PreviewTable::Output, 0, 3, false}, {PreviewTable::Input, 2, 1, true},  // no such row
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "row " << c.row << " field " << c.field);
    const std::int64_t tag = PreviewPanel::cellTag(c.table, c.row, c.field);
    EXPECT_EQ(panel.previewTableCellViewIsEmpty(tag), c.empty);
    // A cell carries a tag exactly when it is not empty.
    EXPECT_EQ(panel.cell(c.table, c.row, c.field).tag.has_value(), !c.empty);
  }
  // A tag is the row times 65536 plus the field, and the output table adds 1000 to the row, so
  // equal positions in the two tables get different tags.
  EXPECT_EQ(PreviewPanel::cellTag(PreviewTable::Input, 1, 2), 65536 + 2);
  EXPECT_EQ(PreviewPanel::cellTag(PreviewTable::Output, 1, 2), 1001 * 65536 + 2);
  EXPECT_FALSE(panel.previewTableCellViewIsEmpty(-1));
  EXPECT_TRUE(panel.previewTableCellViewIsEmpty(-2));
}

TEST_F(PreviewPanelTest, ArrowKeysMoveTheWindowOfShownLines) {
  enum Key { Up, AltUp, CmdUp, Down, AltDown, CmdDown };
  struct Case {
    const char* name;
    std::int64_t start;
    std::int64_t lines;
    Key key;
    // The selection is optional, as a key can be pressed with no row selected.
    std::optional<std::int64_t> selected;
    std::int64_t expectedStart;
    std::optional<std::int64_t> expectedSelection;  // the row the panel selects, if any
    bool handled;
  };
  // With 25 lines and ten shown, the last possible start is 25 - 10 + 1 = 16. Option moves are cut
  // off at both ends: from 16 down stays at 16, and from 3 up gives 1 instead of -7. Plain arrows
  // scroll only from the edge row and otherwise leave the key to the table.
  const Case cases[] = {
      {"command down", 1, 25, CmdDown, 0, 16, 9, true},
      {"command up", 16, 25, CmdUp, 4, 1, 0, true},
      {"option down keeps the row", 1, 25, AltDown, 3, 11, 3, true},
      {"option down past the end selects the last row", 16, 25, AltDown, 3, 16, 9, true},
      {"option up maps the row", 16, 25, AltUp, 4, 6, 4, true},
      {"option up near the top", 3, 25, AltUp, 0, 1, 0, true},
      {"up on row 0 scrolls one line", 5, 25, Up, 0, 4, std::nullopt, true},
      {"up on row 0 at line 1", 1, 25, Up, 0, 1, std::nullopt, true},
      {"up on another row is the table's", 5, 25, Up, 3, 5, std::nullopt, false},
      {"down on the last row scrolls one line", 1, 25, Down, 9, 2, 9, true},
      {"down on the last row at the end", 16, 25, Down, 9, 16, std::nullopt, true},
      {"down on another row is the table's", 1, 25, Down, 2, 1, std::nullopt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MainWindowHarness fresh;
    fresh.editor().addInputFiles({fresh.writeFile("in.csv", "a\n")}, 0, true, false);
    // Ten rows are enough although 25 lines are claimed, since the moves checked here are limited
    // by the line count and not by the stored rows.
    fresh.delegate.context().preview.previewInputRows = numberedRows(10, 1);
    fresh.delegate.context().preview.linesInCurrentFile = c.lines;
    // Each Down on row 9 advances the start by one line. A case must not ask for a start above 16,
    // because the key stops moving there and the loop would not end.
    PreviewPanel& panel = fresh.preview();
    // Reach the start line through the keys themselves.
    while (panel.startPreviewFromLine() < c.start) panel.previewTableViewDownKeyPressed(PreviewTable::Input, 9);
    ASSERT_EQ(panel.startPreviewFromLine(), c.start);
    // Scrolling to the start line has itself selected row 9, so that is cleared to leave only what
    // the tested key selects.
    fresh.view.inputSelectedRow.reset();
    bool handled = false;
    switch (c.key) {
      case Up: handled = panel.previewTableViewUpKeyPressed(PreviewTable::Input, c.selected); break;
      case AltUp: handled = panel.previewTableViewAlternateUpKeyPressed(PreviewTable::Input, c.selected); break;
      case CmdUp: handled = panel.previewTableViewCommandUpKeyPressed(PreviewTable::Input, c.selected); break;
      case Down: handled = panel.previewTableViewDownKeyPressed(PreviewTable::Input, c.selected); break;
      case AltDown: handled = panel.previewTableViewAlternateDownKeyPressed(PreviewTable::Input, c.selected); break;
      case CmdDown: handled = panel.previewTableViewCommandDownKeyPressed(PreviewTable::Input, c.selected); break;
    }
    EXPECT_EQ(handled, c.handled);
    EXPECT_EQ(panel.startPreviewFromLine(), c.expectedStart);
    // An empty value means that the panel selected nothing itself.
    EXPECT_EQ(fresh.view.inputSelectedRow, c.expectedSelection);
  }
}

TEST_F(PreviewPanelTest, InputTextShowsControlCharactersAndTheLineSeparatorAsLineFeed) {
  const std::string path = h.writeFile("in.txt", "a\tb\r\nc\td\r\n");
  h.editor().addInputFiles({path}, 0, true, false);
  // The separator is set before the file is selected again, so that the new preview splits at the
  // carriage return and line feed pair.
  h.files()[0].operations.front().set(RecordKey::Arg1, "\r\n");
  h.editor().filesTableSelectionDidChange(IndexSet{0});  // a preview run of the new pipeline
  h.editor().filesTableViewDoubleClickOnRow();
  EXPECT_EQ(h.view.shownPreviewType, 0);
  EXPECT_EQ(h.view.shownPreviewView, 0);
  // A tab appears as the visible dot U+30FB, and the two-character separator as one line feed.
  EXPECT_EQ(h.view.previewText, "a\u30FBb\nc\u30FBd\n");
  EXPECT_EQ(h.view.previewPathLabel, path);
  EXPECT_EQ(h.delegate.context().preview.previewInputRows,
            (PreviewRows{{"a", "b"}, {"c", "d"}}));
}

TEST_F(PreviewPanelTest, OutputTextReplacesWhatTheFinalEncodingCannotHold) {
  h.editor().addInputFiles({h.writeFile("in.txt", "x\n")}, 0, true, false);
  h.files()[0].operations.back().set(RecordKey::IntArg2, 12);  // Windows CP1252
  h.delegate.context().preview.previewOutputString = "\u20AC\u0107\te\u0301";  // euro, c acute, tab, e + combining acute
  // The replacement is written straight to the defaults, and the panel picks it up when the text
  // is next built.
  h.defaults.setText(keys::EncodeErrorReplacement, "#");
  h.preview().previewTypeMenuItemClicked(3);
  // The euro sign is in CP1252; c acute is not; e with a combining accent is one character
  // the table cannot hold whole.
  EXPECT_EQ(h.view.previewText, "\u20AC#\u30FB#");

  h.delegate.context().preview.previewOutputString = std::string(20000, 'z');
  h.preview().updatePreviewArea();
  // Each "z" takes one byte, so the byte length equals the number of units at which the text is
  // cut.
  EXPECT_EQ(h.view.previewText.size(), PreviewPanel::kOutputTextUnits);
}

TEST_F(PreviewPanelTest, WithoutOneSelectedFileTheTextViewKeepsItsText) {
  h.editor().addInputFiles({h.writeFile("a.txt", "x\n"), h.writeFile("b.txt", "y\n")}, 0, true, false);
  h.view.previewText = "kept";
  // The view switches to the output text, but with two files selected there is no single output to
  // show, so the old text stays.
  h.preview().previewTypeMenuItemClicked(3);
  EXPECT_EQ(h.view.shownPreviewView, 3);
  EXPECT_EQ(h.view.previewText, "kept");
  h.preview().previewTypeMenuItemClicked(7);  // no such item
  EXPECT_EQ(h.view.shownPreviewView, 3);
}

TEST_F(PreviewPanelTest, APreviewRunKeepsTheStopRequestAndLogFlagsOfTheController) {
  // The file is never written, so opening it must fail.
  const std::string missing = (h.scratch / "missing.csv").string();
  h.editor().addInputFiles({h.writeFile("in.csv", "a,b\n"), missing}, 0, false, false);
  PrepContext& context = h.delegate.context();
  // The warning and the stop request stand for a job in progress, and a preview sharing this
  // context must neither clear nor obey them.
  context.prepLog.addToImportLog(LogLevel::Warning, "a warning of the running job");
  context.stopJob.request();

  h.editor().filesTableSelectionDidChange(IndexSet{0});
  EXPECT_EQ(context.preview.previewInputRows, (PreviewRows{{"a", "b"}})) << "a stop request does not stop a preview";
  EXPECT_TRUE(context.stopJob.requested());
  EXPECT_TRUE(context.prepLog.atLeastOneWarning());

  // The preview's own problems still reach the job log.
  h.editor().filesTableSelectionDidChange(IndexSet{1});
  // Searching backwards from position 0 and getting 0 means that the log line starts with this
  // text; whatever follows is not compared.
  EXPECT_EQ(h.logTexts().back().rfind("Could not open \"" + missing + "\" for reading", 0), 0u);
  // The failed preview also clears the rows left by the first file.
  EXPECT_TRUE(context.preview.previewInputRows.empty());
}

// A preview whose expression never ends on its line runs on while the owner goes on; the
// next preview stops it and shows in its place, and what the stopped one found is dropped.
TEST_F(PreviewPanelTest, APreviewThatNeverEndsGivesWayToTheNextOne) {
  // With no patience the starting call returns at once instead of waiting for a quick result, so
  // the test can see a run under way.
  h.preview().setPreviewPatience(std::chrono::milliseconds(0));
  // The result comes through the dispatcher, so it must be pumped for a run to end. The 30 seconds
  // turn a hang into a failure.
  const auto previewEnded = [this] {
    return h.dispatcher.runUntil([this] { return !h.preview().previewUnderWay(); }, std::chrono::seconds(30));
  };
  h.editor().addInputFiles({h.writeFile("in.txt", std::string(40, 'a') + "b\nnext\n")}, 0, true, false);
  ASSERT_TRUE(previewEnded());
  PrepContext& context = h.delegate.context();
  ASSERT_EQ(context.preview.previewInputRows.size(), 2u);
  const std::size_t logged = h.logTexts().size();

  std::vector<OperationRecord>& pipeline = h.files()[0].operations;
  // The 40 letters can be split among the nested repeats in 2^39 ways, and the "b" after them
  // makes each one fail, so a backtracking matcher practically never finishes.
  pipeline.insert(pipeline.begin() + 1, testing::record(op::SkipLine, {{RecordKey::IntArg2, 5}, {RecordKey::Arg1, "(a+)+$"}}));
  h.preview().startPreviewRun();
  EXPECT_TRUE(h.preview().previewUnderWay()) << "the owner is not held up";
  // Pumping once shows that no result of the stuck run is waiting to be delivered.
  h.dispatcher.runPending();
  EXPECT_TRUE(h.preview().previewUnderWay());

  pipeline[1].set(RecordKey::Arg1, "^next$");
  h.preview().startPreviewRun();
  ASSERT_TRUE(previewEnded());
  EXPECT_EQ(context.preview.previewInputRows.size(), 2u);
  // The new expression skips the line "next", so two input rows leave one output row. This also
  // shows that the result belongs to the second run.
  EXPECT_EQ(context.preview.previewOutputRows, (PreviewRows{{std::string(40, 'a') + "b"}}));
  EXPECT_EQ(h.logTexts().size(), logged) << "nothing of the stopped preview reaches the log";

  // One left under way is stopped as the window's controller goes.
  pipeline[1].set(RecordKey::Arg1, "(a+)+$");
  h.preview().startPreviewRun();
  EXPECT_TRUE(h.preview().previewUnderWay());
}

}  // namespace
}  // namespace quarlo
