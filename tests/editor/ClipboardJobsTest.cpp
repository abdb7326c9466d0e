// Clipboard jobs: saved from the clipboard data window's operation list, marked "C" in the
// jobs table, and performed again on the clipboard grid in their order.
// The clipboard window's fakes name their alert record as the main window's fakes do; it is
// renamed here so that both sets of fakes can serve one controller.
#define Alert ClipboardWindowAlert
#include "support/FakeClipboardWindow.h"
#undef Alert

#include "PreviousJobsHarness.h"
#include "support/RecordBuilders.h"

namespace quarlo {
namespace {

using testing::FakeClipboardWindow;
using testing::PreviousJobsTest;
using testing::storedForm;

OperationRecord split(const char* lines, const char* columns) {
  return testing::record(op::Split, {{RecordKey::Arg1, lines}, {RecordKey::Arg2, columns}});
}

class ClipboardJobsTest : public PreviousJobsTest {
 protected:
  void SetUp() override {
    PreviousJobsTest::SetUp();
    jobs().setClipboardWorkspace(&clipboard.workspace);
  }
  void saveFromClipboardWindow(const std::string& name) {
    jobs().saveJobMenuItemClicked(SaveJobSheetParent::ClipboardDataWindow);
    EXPECT_EQ(view.saveJobSheet, SaveJobSheetParent::ClipboardDataWindow);
    jobs().saveJobWindowSaveButtonClicked(name);
    EXPECT_FALSE(view.saveJobSheet);
  }

  FakeClipboardWindow clipboard;
};

TEST_F(ClipboardJobsTest, SavedGridOperationsArePerformedAgainInOrder) {
  clipboard.load("a,b\nc,d");
  clipboard.workspace.performClipboardDataOperation(split("\n", ","));
  clipboard.workspace.performClipboardDataOperation(OperationRecord(op::FlipHorizontal));
  clipboard.workspace.performClipboardDataOperation(OperationRecord(op::AddLineToTop));
  addFiles({"ignored.csv"});  // a clipboard job never holds the main window's files
  saveFromClipboardWindow("Reshape");
  EXPECT_EQ(raw("select reserved from jobs"), std::vector<std::string>{"1"});
  EXPECT_EQ(raw("select count(*) from input_file_settings"), std::vector<std::string>{"0"});

  selectJob("Reshape");
  EXPECT_TRUE(jobs().jobBadgeIsClipboard(0));
  EXPECT_EQ(view.restoreTitle, "Perform Operations");
  EXPECT_TRUE(view.restoreEnabled);
  EXPECT_EQ(storedForm(jobs().previousJobFileOperationsArray()), storedForm(clipboard.workspace.clipboardDataOperationsArray()));
  EXPECT_EQ(jobs().operationsTableRow(1).title, "Flip Horizontal");

  clipboard.load("1,2\n3,4");
  const std::vector<OperationRecord> before = h.files()[0].operations;
  jobs().previousJobFileWindowRestoreOperationsButtonPressed();
  FakeClipboardWindow byHand;
  byHand.load("1,2\n3,4");
  for (const OperationRecord& record : {split("\n", ","), OperationRecord(op::FlipHorizontal), OperationRecord(op::AddLineToTop)})
    byHand.workspace.performClipboardDataOperation(record);
  EXPECT_EQ(clipboard.workspace.clipboardDataArray(), byHand.workspace.clipboardDataArray());
  EXPECT_EQ(clipboard.workspace.clipboardDataArray()[1], (std::vector<std::string>{"2", "1"}));
  EXPECT_EQ(clipboard.workspace.clipboardDataOperationsArray().size(), 3u);
  EXPECT_EQ(h.files()[0].operations, before);
  EXPECT_TRUE(view.alerts.empty());
}

TEST_F(ClipboardJobsTest, AOneRecordClipboardJobShowsOneBlankRow) {
  clipboard.load("a");
  clipboard.workspace.performClipboardDataOperation(OperationRecord(op::AddLineToBottom));
  saveFromClipboardWindow("One");
  selectJob("One");
  ASSERT_EQ(jobs().previousJobFileOperationsArray().size(), 1u);
  EXPECT_EQ(jobs().operationsTableRow(0), (OperationDescription{" ", "", " "}));
}

// The badge says "C" for any nonzero kind; only kind 1 is performed on the grid.
TEST_F(ClipboardJobsTest, TheBadgeAndTheRestoreFollowTheJobsKind) {
  raw("insert into jobs (name, date_last_saved, flags, reserved) values "
      "('File', '2018-01-01 00:00:01 +0000', 8192, '0'), ('Grid', '2018-01-01 00:00:02 +0000', 8192, '1'), "
      "('Other kind', '2018-01-01 00:00:03 +0000', 8192, '2'), ('No operations', '2018-01-01 00:00:04 +0000', 0, '1')");
  jobs().updatePreviousJobsWindowTables();
  struct Case {
    const char* name;
    bool badge;
    const char* restoreTitle;
  };
  for (const Case& c : {Case{"File", false, "Restore Operations"}, Case{"Grid", true, "Perform Operations"},
                        Case{"Other kind", true, "Restore Operations"},
                        Case{"No operations", false, "Restore Operations"}}) {
    EXPECT_EQ(jobs().jobBadgeIsClipboard(rowNamed(c.name)), c.badge) << c.name;
    selectJob(c.name);
    EXPECT_EQ(view.restoreTitle, c.restoreTitle) << c.name;
  }
}

}  // namespace
}  // namespace quarlo
