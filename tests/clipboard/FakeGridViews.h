// A clipboard window wired for the grid's interaction and cell windows: the workspace over
// fakes, the commands, the cell windows and the interaction controller, with fake views
// that record which sheet is open and where the focus last moved.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "support/FakeClipboardWindow.h"
#include "support/GridText.h"
#include "support/RecordBuilders.h"
#include "clipboard/ClipboardCommands.h"
#include "clipboard/GridCellWindows.h"
#include "clipboard/GridInteraction.h"
#include "model/MemoryUserDefaults.h"
#include "model/OperationCode.h"

namespace quarlo::testing {

struct FakeSheets : GridCellSheetsView {
  std::optional<GridCellWindow> open;
  int shown = 0;
  void showSheet(GridCellWindow window) override {
    open = window;
    ++shown;
  }
  void closeSheet(GridCellWindow window) override {
    if (open == window) open.reset();
  }
};

struct FakeGridView : GridInteractionView {
  int redraws = 0;
  std::optional<std::array<std::int64_t, 4>> lastFocusMove;  // previous row, column, new row, column
  void redrawGrid() override { ++redraws; }
  void focusMoved(std::int64_t pr, std::int64_t pc, std::int64_t r, std::int64_t c) override {
    lastFocusMove = std::array<std::int64_t, 4>{pr, pc, r, c};
  }
};

struct GridWindow {
  FakeClipboardWindow window;
  MemoryUserDefaults defaults;
  ClipboardCommands commands{window.workspace, defaults, window.alerts};
  FakeSheets sheets;
  GridCellWindows cellWindows{window.workspace, commands, defaults, sheets};
  FakeGridView view;
  GridInteraction interaction{window.workspace, cellWindows, view};

  ClipboardWorkspace& workspace() { return window.workspace; }
  TwoDimensionalMutableIndexSet& selection() { return window.workspace.selected2DIndexSet(); }

  /// Refresh from `text`, then Split it at line feeds and commas.
  void load(const std::string& text) {
    window.load(text);
    window.workspace.performClipboardDataOperation(record(op::Split, {{RecordKey::Arg1, "\n"}, {RecordKey::Arg2, ","}}));
  }
  std::string gridText() const { return testing::gridText(window.workspace.clipboardDataArray()); }
};

}  // namespace quarlo::testing
