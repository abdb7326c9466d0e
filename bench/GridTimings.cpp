// Whole-grid timings of the clipboard workspace: a 100 MB clipboard text of one million
// lines of ten cells is loaded and split, then transposed, merged, moved and undone, each
// step timed on its own; the peak resident size is printed at the end. Run through
// bench/grid-timings.sh, which builds it against the release libraries.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include "clipboard/ClipboardWorkspace.h"
#include "clipboard/UndoHistory.h"
#include "model/OperationCode.h"

namespace {

using namespace quarlo;

struct NoWindow : ClipboardPasteboard, ClipboardAlerts, StatusLine, ClipboardWindowView {
  std::string text;
  std::optional<std::string> readText() override { return text; }
  bool writeText(std::string_view) override { return true; }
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

void timed(const char* name, const std::function<void()>& step) {
  const auto start = std::chrono::steady_clock::now();
  step();
  const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
  std::printf("%-34s %9.1f ms\n", name, elapsed.count());
}

OperationRecord record(std::int64_t code, RecordKey key = RecordKey::Arg1, std::string value = {},
                       RecordKey key2 = RecordKey::Arg2, std::string value2 = {}) {
  OperationRecord made(code);
  if (!value.empty()) made.set(key, std::move(value));
  if (!value2.empty()) made.set(key2, std::move(value2));
  return made;
}

}  // namespace

int main() {
  constexpr int kLines = 1000000;
  NoWindow window;
  UndoHistory undo;
  ClipboardWorkspace workspace(ClipboardWindowServices{window, undo, window, window, window});

  window.text.reserve(std::size_t{101} * kLines);
  for (int line = 0; line < kLines; ++line) {
    for (int cell = 0; cell < 10; ++cell) {
      window.text += "cell";
      window.text += std::to_string(10000 + (line * 7 + cell) % 90000);
      window.text += cell == 9 ? '\n' : ',';
    }
  }
  window.text.pop_back();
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

  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("grid: %zu rows; peak resident size %.0f MB\n", workspace.clipboardDataArray().size(),
              static_cast<double>(usage.ru_maxrss) / 1024.0);
  return 0;
}
