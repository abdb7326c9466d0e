// A main window that draws nothing: it records what the controller asked it to show, holds
// the open panel that is waiting for an answer, and builds the controller over in-memory
// defaults, a run-loop dispatcher and a private data folder for the job log.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/ScratchFolder.h"
#include "editor/AppDelegate.h"
#include "editor/MainWindowView.h"
#include "model/MemoryUserDefaults.h"
#include "model/RunLoopDispatcher.h"

namespace quarlo::testing {

// Either text may be absent, and equality takes in the sheet flag, so a test that compares a whole
// Alert also checks where it was shown.
struct Alert {
  std::optional<std::string> message;
  std::optional<std::string> text;
  bool sheet = false;
  bool operator==(const Alert&) const = default;
};

// Lets GoogleTest print an alert when a comparison fails; it is found by argument lookup, so it
// has to stay in the namespace of Alert. An absent text prints as "(none)", which keeps it apart
// from an empty one.
inline std::ostream& operator<<(std::ostream& out, const Alert& alert) {
  return out << (alert.sheet ? "sheet " : "alert ") << alert.message.value_or("(none)") << " / "
             << alert.text.value_or("(none)");
}

// Calls leave their trace in three ways: lists keep each call in order, counters keep how often,
// and plain fields keep just the last value. A test that cares about the steps in between
// therefore needs a list or a counter, not a plain field.
class FakeMainWindowView : public MainWindowView {
 public:
  void showAlert(std::optional<std::string> message, std::optional<std::string> text) override {
    alerts.push_back({std::move(message), std::move(text), false});
  }
  void showAlertInWindow(std::optional<std::string> message, std::optional<std::string> text) override {
    alerts.push_back({std::move(message), std::move(text), true});
  }
  // Recorded as an ordinary sheet alert, so `alerts` does not tell the two kinds apart; the
  // waiting callback does. There is one slot: a second sheet shown before dismissSheet() replaces
  // the first callback, which then never runs.
  void showAlertInWindowThen(std::optional<std::string> message, std::optional<std::string> text,
                             std::function<void()> dismissed) override {
    showAlertInWindow(std::move(message), std::move(text));
    pendingDismissal = std::move(dismissed);
  }
  // The options are kept for good, while the completion sits in a single slot until
  // answerOpenPanel() takes it. Nothing is answered inside this call, so the controller sees the
  // panel as still open when it returns.
  void showOpenPanel(const OpenPanelOptions& options, OpenPanelCompletion done) override {
    openPanels.push_back(options);
    pendingPanel = std::move(done);
  }
  void openOperationSheet(OperationWindow window) override { openSheet = window; }
  // A request to close a window that is not the open one changes nothing, so openSheet still shows
  // the sheet that was left open.
  void closeOperationSheet(OperationWindow window) override {
    if (openSheet == window) openSheet.reset();
  }
  void setStatusLine(const std::string& text, std::int64_t type, bool clearButtonVisible) override {
    statusText = text;
    statusType = type;
    statusClearButtonVisible = clearButtonVisible;
  }
  void setProgressIndicatorVisible(bool visible) override { progressVisible = visible; }
  void setProgressIndicatorValue(double percent) override { progressValues.push_back(percent); }
  // The paths are recorded even when desktopCanOpen is false, so a test can check both the request
  // and how the controller handles the refusal.
  bool revealInFileManager(const std::vector<std::string>& paths) override {
    revealed.push_back(paths);
    return desktopCanOpen;
  }
  bool openWithDefaultApplication(const std::string& path) override {
    opened.push_back(path);
    return desktopCanOpen;
  }
  void terminateApplication() override { ++terminateRequests; }
  void reloadFilesTable() override { ++filesTableReloads; }
  void selectFileRows(const IndexSet& rows) override { shownFileSelection = rows; }
  void setFilesTableEnabled(bool enabled) override { filesTableEnabled = enabled; }
  void showRightSide(RightSide side) override { rightSide = side; }
  void reloadOperationsTable() override { ++operationsTableReloads; }
  void reloadOperationsRows(const IndexSet& rows) override { redrawnOperationRows = rows; }
  void selectOperationRows(const IndexSet& rows) override { shownOperationSelection = rows; }
  void setDeleteOperationButtonEnabled(bool enabled) override { deleteButtonEnabled = enabled; }
  void setRunButtonTitle(const std::string& title) override { runButtonTitle = title; }
  void reloadLogTable() override { ++logTableReloads; }
  void setPreviewPathLabel(const std::string& text) override { previewPathLabel = text; }
  void setPreviewTableColumns(PreviewTable table, const std::vector<PreviewColumn>& columns) override {
    (table == PreviewTable::Input ? inputColumns : outputColumns) = columns;
  }
  void selectPreviewTableRow(PreviewTable table, std::int64_t row) override {
    (table == PreviewTable::Input ? inputSelectedRow : outputSelectedRow) = row;
  }
  void showPreviewView(std::int64_t tag) override { shownPreviewView = tag; }
  void selectPreviewType(std::int64_t tag) override { shownPreviewType = tag; }
  void setPreviewText(const std::string& text) override { previewText = text; }

  /// Dismisses the sheet that waits for it.
  void dismissSheet() {
    // A failed ASSERT_TRUE returns from this helper only; the calling test is marked as failed but
    // runs on.
    ASSERT_TRUE(pendingDismissal) << "no sheet waits to be dismissed";
    // The slot is emptied before the callback runs, because the callback may show another sheet
    // and fill it again; clearing it afterwards would lose that one. The explicit nullptr is
    // needed since a moved-from std::function has an unspecified value.
    std::function<void()> dismissed = std::move(pendingDismissal);
    pendingDismissal = nullptr;
    dismissed();
  }

  /// Answers the waiting open panel with `paths` (nullopt: cancelled).
  void answerOpenPanel(std::optional<std::vector<std::string>> paths) {
    ASSERT_TRUE(pendingPanel) << "no open panel is waiting";
    // Same order as in dismissSheet(): the answer may open the next panel, whose completion must
    // not be wiped.
    OpenPanelCompletion done = std::move(pendingPanel);
    pendingPanel = nullptr;
    done(std::move(paths));
  }

  std::vector<Alert> alerts;
  std::vector<OpenPanelOptions> openPanels;
  OpenPanelCompletion pendingPanel;
  std::function<void()> pendingDismissal;
  bool desktopCanOpen = true;  // false: the desktop has no handler for what is revealed or opened
  std::optional<OperationWindow> openSheet;
  std::string statusText;
  std::int64_t statusType = -1;
  bool statusClearButtonVisible = false;
  bool progressVisible = false;
  std::vector<double> progressValues;
  // One entry for each call, holding the paths of that call, so {{a}} means one request for one
  // file.
  std::vector<std::vector<std::string>> revealed;
  std::vector<std::string> opened;
  int terminateRequests = 0;
  int filesTableReloads = 0;
  IndexSet shownFileSelection;
  IndexSet shownOperationSelection;
  bool filesTableEnabled = true;
  std::optional<RightSide> rightSide;
  int operationsTableReloads = 0;
  IndexSet redrawnOperationRows;
  bool deleteButtonEnabled = false;
  std::string runButtonTitle;
  int logTableReloads = 0;
  std::string previewPathLabel;
  std::vector<PreviewColumn> inputColumns;
  std::vector<PreviewColumn> outputColumns;
  // Empty until the controller selects a row, which keeps "never asked" apart from row 0.
  std::optional<std::int64_t> inputSelectedRow;
  std::optional<std::int64_t> outputSelectedRow;
  std::optional<std::int64_t> shownPreviewView;
  std::optional<std::int64_t> shownPreviewType;
  std::string previewText;
};

/// The controller with a fake window, in-memory defaults, a run-loop dispatcher and a
/// scratch folder that holds the job log and the test's files.
class MainWindowHarness {
 public:
  // The lambda captures this harness, so a harness must stay where it was built and not be copied
  // or moved.
  MainWindowHarness() : delegate(view, defaults, dispatcher, [this] { return scratch.path(); }) {}

  /// Writes `bytes` to a file `name` in the scratch folder; returns its path.
  std::string writeFile(const std::string& name, const std::string& bytes) {
    const std::filesystem::path path = scratch / name;
    // Allows names with folders in them, such as "data/customers.csv".
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // its path is returned. Binary mode keeps line ends and zero bytes as given.
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }

  /// Texts of the job log, in order.
  std::vector<std::string> logTexts() const {
    std::vector<std::string> texts;
    // The cast is there to reach context() from a const method; the entries are only read and
    // their texts copied.
    for (const LogEntry& entry : const_cast<AppDelegate&>(delegate).context().prepLog.entries())
      texts.push_back(entry.text);
    return texts;
  }

  JobEditor& editor() { return delegate.jobEditor(); }
  PreviewPanel& preview() { return delegate.previewPanel(); }
  RunControl& run() { return delegate.runControl(); }
  // The live list and not a copy: tests edit pipelines through it, and a reference to one record
  // does not survive a change of the list's size.
  std::vector<InputFileRecord>& files() { return delegate.context().inputFilesArray; }

  /// Serves the dispatcher until the job run has ended.
  void waitForRun() {
    // Gives up after 30 seconds with a failure, so a run that hangs does not block the whole test
    // program.
    ASSERT_TRUE(dispatcher.runUntil([this] { return !delegate.context().runningJob.load(); },
                                    std::chrono::seconds(30)));
    // Serves what is still queued when the flag turns false, so that the test looks at the state
    // after the follow-up work too.
    dispatcher.runPending();
  }

  // The order of these members matters: the delegate is built from the others, so it comes last,
  // and it is destroyed first, while window, defaults, dispatcher and folder still exist.
  ScratchFolder scratch;
  FakeMainWindowView view;
  MemoryUserDefaults defaults;
  RunLoopDispatcher dispatcher;
  AppDelegate delegate;
};

}  // namespace quarlo::testing
