// A clipboard workspace shown in the clipboard window's own grid view with the grid's input,
// painting and cell sheets installed, for the GUI tests of the grid (line numbers in column 0,
// grid column c in column c+1), the workspace's window services answered by this harness, and
// helpers that click and type as a user does.
#pragma once

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QMainWindow>
#include <QTableView>
#include <QTest>
#include <memory>

#include "support/FakeClipboardWindow.h"
#include "support/GridText.h"
#include "support/RecordBuilders.h"
#include "clipboard/ClipboardCommands.h"
#include "model/MemoryUserDefaults.h"
#include "model/OperationCode.h"
#include "ui/ClipboardGridModel.h"
#include "ui/ClipboardGridView.h"
#include "ui/GridCellSheets.h"
#include "ui/GridViewInput.h"

namespace quarlo::testing {

struct GridViewHarness : ClipboardWindowView {
  FakePasteboard pasteboard;
  UndoHistory undo;
  FakeAlerts alerts;
  FakeStatusLine status;
  ClipboardWorkspace workspace{ClipboardWindowServices{pasteboard, undo, alerts, status, *this}};
  MemoryUserDefaults defaults;
  ClipboardCommands commands{workspace, defaults, alerts};
  QMainWindow window;
  ClipboardGridView* table = new ClipboardGridView(workspace, &window);
  ClipboardGridModel& model = *table->gridModel();
  int lineNumberWidth = 0;  // the line-number column's width as the view gave it
  GridCellSheets sheets{workspace, commands, defaults, &window};
  GridViewInput* input = new GridViewInput(table, workspace, sheets.windows());

  GridViewHarness() {
    table->setInput(input);
    window.setCentralWidget(table);
    window.resize(640, 400);
    window.show();
    window.activateWindow();
    table->setFocus();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
  }

  /// Refresh from `text`, then Split it at line feeds and commas.
  void load(const std::string& text) {
    pasteboard.text = text;
    workspace.refreshDataFromClipboard();
    workspace.performClipboardDataOperation(record(op::Split, {{RecordKey::Arg1, "\n"}, {RecordKey::Arg2, ","}}));
  }
  std::string grid() const { return gridText(workspace.clipboardDataArray()); }
  std::string selection() const { return workspace.selected2DIndexSet().stringPlus1FromAllIndexes(); }
  std::pair<std::int64_t, std::int64_t> focus() const {
    return {workspace.focusedRowIndex(), workspace.focusedColumnIndex()};
  }

  QPoint cellCentre(int row, int viewColumn) const { return table->visualRect(model.index(row, viewColumn)).center(); }
  void click(int row, int viewColumn, Qt::KeyboardModifiers modifiers = {}) {
    QTest::mouseClick(table->viewport(), Qt::LeftButton, modifiers, cellCentre(row, viewColumn));
  }
  void doubleClick(int row, int viewColumn) {
    click(row, viewColumn);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cellCentre(row, viewColumn));
  }
  void clickHeader(int viewColumn, Qt::KeyboardModifiers modifiers = {}) {
    QHeaderView* header = table->horizontalHeader();
    const QPoint at(header->sectionViewportPosition(viewColumn) + header->sectionSize(viewColumn) / 2,
                    header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, modifiers, at);
  }
  void key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) { QTest::keyClick(table, key, modifiers); }
  /// The colour painted at the centre of a cell.
  QColor colourAt(QPoint at) const { return table->viewport()->grab().toImage().pixelColor(at); }

  // ClipboardWindowView: the model follows the workspace.
  void showGrid(bool) override {}
  void refitColumns(std::size_t count) override {
    table->showColumns(count);
    lineNumberWidth = table->columnWidth(0);
    if (input) input->fitColumns();
  }
  void reloadGrid() override { table->reload(); }
  void setTitle(std::string_view) override {}
  void setText(std::string_view) override {}
  void setToolbarItemsEnabled(bool) override {}
};

}  // namespace quarlo::testing
