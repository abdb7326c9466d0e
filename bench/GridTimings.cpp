// Whole-grid timings of the clipboard workspace and its window: a 100 MB clipboard text of
// one million lines of ten cells is loaded and split, then transposed, merged, moved and
// undone, each step timed on its own; then the same text goes through the Clipboard Data
// window (Refresh from the system clipboard, Split, a scroll to the end, operations and
// their Undo), each step timed until the window has painted it. The peak resident size is
// printed at the end. Run through bench/grid-timings.sh, which builds it in release mode.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QPushButton>
#include <QScrollBar>

#include "clipboard/ClipboardDataController.h"
#include "clipboard/ClipboardWorkspace.h"
#include "clipboard/UndoHistory.h"
#include "model/MemoryUserDefaults.h"
#include "model/OperationCode.h"
#include "ui/ApplicationMenus.h"
#include "ui/ClipboardDataWindow.h"
#include "ui/ClipboardGridView.h"
#include "ui/ClipboardSplitJoinDialogs.h"

namespace {

using namespace quarlo;

// Plays four of the five services a workspace is built with, so the grid work can be timed with no
// widgets or system clipboard. The window calls are empty, and a clipboard write reports success
// but keeps nothing.
struct NoWindow : ClipboardPasteboard, ClipboardAlerts, StatusLine, ClipboardWindowView {
  std::string text;
  // Returns a copy of the text, so the refresh figure includes copying about 100 MB.
  std::optional<std::string> readText() override { return text; }
  bool writeText(std::string_view) override { return true; }
  // Alerts go to stderr, so a step that raised one can be told from a step that was merely quick.
  // A string_view need not end in a zero byte, hence the explicit length.
  void showAlertSheet(std::string_view, std::string_view information) override {
    std::fprintf(stderr, "alert: %.*s\n", static_cast<int>(information.size()), information.data());
  }
  void showErrorAlertSheet(std::string_view) override {}
  void showErrorAlert(std::string_view) override {}
  void showStatus(std::string_view, bool) override {}
  void showGrid(bool) override {}
  void refitColumns(std::size_t) override {}
  void reloadGrid() override {}
  void setTitle(std::string_view) override {}
  void setText(std::string_view) override {}
  void setToolbarItemsEnabled(bool) override {}
};

// The clock is read again before printing, so the output costs the step nothing.
void timed(const char* name, const std::function<void()>& step) {
  const auto start = std::chrono::steady_clock::now();
  step();
  const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
  std::printf("%-34s %9.1f ms\n", name, elapsed.count());
}

// An empty value leaves its key unset: record(op::FlipDiagonal) carries the code alone. An
// argument that is meant to be present but empty can't be made this way.
OperationRecord record(std::int64_t code, RecordKey key = RecordKey::Arg1, std::string value = {},
                       RecordKey key2 = RecordKey::Arg2, std::string value2 = {}) {
  OperationRecord made(code);
  if (!value.empty()) made.set(key, std::move(value));
  if (!value2.empty()) made.set(key2, std::move(value2));
  return made;
}

constexpr int kLines = 1000000;

std::string clipboardText() {
  std::string text;
  // A line is ten cells of "cell", five digits and one separator, 100 bytes; 101 per line leaves
  // room to spare, so the string never regrows.
  text.reserve(std::size_t{101} * kLines);
  for (int line = 0; line < kLines; ++line) {
    for (int cell = 0; cell < 10; ++cell) {
      text += "cell";
      text += std::to_string(10000 + (line * 7 + cell) % 90000);
      text += cell == 9 ? '\n' : ',';
    }
  }
  // Drops the final line feed, so the text ends with a cell and is 99,999,999 bytes long.
  text.pop_back();
  return text;
}

// The steps share one grid and one undo history, so their order matters: each works on what the
// one before left. The transpose is undone before the moves because their line numbers, up to
// 999999, need the million lines back.
void timeWorkspace(const std::string& text) {
  NoWindow window;
  UndoHistory undo;
  ClipboardWorkspace workspace(ClipboardWindowServices{window, undo, window, window, window});
  window.text = text;
  std::printf("clipboard text: %zu bytes, %d lines\n", window.text.size(), kLines);

  timed("refresh", [&] { workspace.refreshDataFromClipboard(); });
  timed("split (102)", [&] { workspace.performClipboardDataOperation(record(op::Split, RecordKey::Arg1, "\n", RecordKey::Arg2, ",")); });
  timed("transpose (418)", [&] { workspace.performClipboardDataOperation(record(op::FlipDiagonal)); });
  timed("undo transpose", [&] { undo.undo(); });
  timed("move lines down (415, 2 - 999999)", [&] {
    workspace.performClipboardDataOperation(record(op::MoveLineDown, RecordKey::Arg1, "2 - 999999"));
  });
  timed("move columns left (412, 2, 5)", [&] {
    workspace.performClipboardDataOperation(record(op::MoveColumnLeft, RecordKey::Arg1, "2, 5"));
  });
  // The list "1, 3, 5, ..., 999999", 500,000 numbers, is built inside the step, so its cost is
  // part of the figure.
  timed("merge up (421, every other line)", [&] {
    std::string lines;
    for (int line = 1; line <= kLines; line += 2) lines += (lines.empty() ? "" : ", ") + std::to_string(line);
    workspace.performClipboardDataOperation(record(op::MergeUp, RecordKey::Arg1, "-", RecordKey::Arg2, lines));
  });
  timed("undo merge", [&] { undo.undo(); });
  timed("merge left (419, columns 1 - 3)", [&] {
    workspace.performClipboardDataOperation(record(op::MergeLeft, RecordKey::Arg1, "-", RecordKey::Arg2, "1 - 3"));
  });
  timed("join (902)", [&] { workspace.performClipboardDataOperation(record(op::Join, RecordKey::Arg1, "\n", RecordKey::Arg2, ",")); });
  timed("undo join", [&] { undo.undo(); });
  std::printf("grid: %zu rows\n", workspace.clipboardDataArray().size());
}

// Each step of the window is timed until the window has laid out and painted its result,
// as a user would wait for it.
void timeWindow(const std::string& text) {
  MemoryUserDefaults defaults;
  ApplicationMenus menus;
  ClipboardDataController controller(defaults);
  ClipboardDataWindow window(controller, menus);
  menus.installMenuBar(window, true);
  window.connectMenuCommands();
  // Events are handled before the repaint so pending layout is applied first, and again after it
  // for whatever the painting posted.
  const auto painted = [&window] {
    QCoreApplication::processEvents();
    window.repaint();
    QCoreApplication::processEvents();
  };
  // Menu validation is part of the figure, along with the step and the painting.
  const auto timedInWindow = [&](const char* name, const std::function<void()>& step) {
    timed(name, [&] {
      step();
      window.validateMenuItems(KeyWindow::ClipboardData);
      painted();
    });
  };
  // Must come before the refresh step, which reads the clipboard. QString holds UTF-16, so this
  // copy takes about 200 MB and counts towards the peak size.
  QGuiApplication::clipboard()->setText(QString::fromStdString(text), QClipboard::Clipboard);
  std::printf("\nthe Clipboard Data window (%s)\n", qPrintable(QGuiApplication::platformName()));
  timedInWindow("window: open (help panel)", [&] { menus.clipboardDataWindow->trigger(); });
  timedInWindow("window: refresh, text view shown", [&] { menus.refreshNow->trigger(); });
  // The dialog is filled in after trigger() returns, so this relies on the split command not
  // blocking while the dialog is open. The line separator is typed as a backslash and an n, not as
  // a real line feed.
  timedInWindow("window: split, grid shown", [&] {
    menus.split->trigger();
    window.splitDialog->lineSeparatorComboBox->setEditText("\\n");
    window.splitDialog->columnSeparatorComboBox->setEditText(",");
    window.splitDialog->doneButton()->click();
  });
  timedInWindow("window: open on the grid", [&] {
    window.hide();
    QCoreApplication::processEvents();
    window.show();
    window.showGrid(true);
  });
  // An empty step: validation and painting alone, a baseline for the other figures.
  timedInWindow("window: redraw", [] {});
  timedInWindow("window: scroll to the end", [&] {
    window.tableView->verticalScrollBar()->setValue(window.tableView->verticalScrollBar()->maximum());
  });
  timedInWindow("window: add column to the right", [&] { menus.performGridOperation(op::AddColumnToRight)->trigger(); });
  timedInWindow("window: undo", [&] { menus.undo->trigger(); });
  // The selection is set directly in the workspace, so the menus are validated by hand afterwards,
  // outside the timing.
  controller.workspace().selected2DIndexSet().addInfiniteRowIndexesInRange(1, 499999);
  window.validateMenuItems(KeyWindow::ClipboardData);
  timedInWindow("window: delete selected lines (half)", [&] {
    menus.performGridOperation(op::DeleteSelectedLines)->trigger();
  });
  timedInWindow("window: undo", [&] { menus.undo->trigger(); });
  // Ranges are added to the selection, so the earlier one is cleared first to keep its lines out
  // of the merge.
  controller.workspace().selected2DIndexSet().removeAllIndexes();
  controller.workspace().selected2DIndexSet().addInfiniteRowIndexesInRange(0, 2);
  // Confirms the prompt in code with "-" as its answer, so no dialog has to be filled in.
  timedInWindow("window: merge up (lines 1 - 2)", [&] {
    controller.commands().promptConfirmed(*controller.commands().promptFor(op::MergeUp), "-");
  });
  timedInWindow("window: undo", [&] { menus.undo->trigger(); });
  std::printf("window title: %s\n", qPrintable(window.windowTitle()));
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const std::string text = clipboardText();
  timeWorkspace(text);
  timeWindow(text);
  // The peak covers the whole process, both parts and the shared text included. Linux reports
  // ru_maxrss in KiB, hence the division by 1024.
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("peak resident size %.0f MB\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
  return 0;
}
