// A clipboard workspace shown in a real QTableView with the grid's input, painting and cell
// sheets installed, for the GUI tests of the grid: a small table model over the workspace
// (line numbers in column 0, grid column c in column c+1), the workspace's window services
// answered by this harness, and helpers that click and type as a user does.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QMainWindow>
#include <QTableView>
#include <QTest>
#include <memory>

#include "../clipboard/FakeClipboardWindow.h"
#include "../clipboard/GridTestSupport.h"
#include "clipboard/ClipboardCommands.h"
#include "model/MemoryUserDefaults.h"
#include "model/OperationCode.h"
#include "ui/GridCellSheets.h"
#include "ui/GridViewInput.h"

namespace quarlo::testing {

// Rows follow the grid on every reload (inserted or removed, so the columns keep their
// widths); columns are rebuilt only when the workspace refits them.
class GridTableModel : public QAbstractTableModel {
 public:
  explicit GridTableModel(const ClipboardWorkspace& workspace) : workspace_(workspace) {}
  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : rows_; }
  int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : columns_; }
  QVariant data(const QModelIndex& index, int role) const override {
    const Grid& grid = workspace_.clipboardDataArray();
    if (role != Qt::DisplayRole || static_cast<std::size_t>(index.row()) >= grid.size()) return {};
    if (index.column() == 0) return index.row() + 1;
    const GridRow& row = grid[static_cast<std::size_t>(index.row())];
    const auto c = static_cast<std::size_t>(index.column() - 1);
    return c < row.size() ? QString::fromStdString(row[c]) : QString();
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section == 0) return {};
    return section;
  }
  void rebuildColumns() {
    beginResetModel();
    rows_ = static_cast<int>(workspace_.clipboardDataArray().size());
    columns_ = static_cast<int>(workspace_.displayedColumnCount()) + 1;
    endResetModel();
  }
  void reloadRows() {
    const int rows = static_cast<int>(workspace_.clipboardDataArray().size());
    if (rows > rows_) {
      beginInsertRows({}, rows_, rows - 1);
      rows_ = rows;
      endInsertRows();
    } else if (rows < rows_) {
      beginRemoveRows({}, rows, rows_ - 1);
      rows_ = rows;
      endRemoveRows();
    }
    if (rows_ > 0) emit dataChanged(index(0, 0), index(rows_ - 1, columns_ - 1));
  }

 private:
  const ClipboardWorkspace& workspace_;
  int rows_ = 0;
  int columns_ = 1;
};

// The shell's Edit > Select All calls the focused widget's selectAll(); the grid's table
// answers it with the grid's Select All.
class GridTable : public QTableView {
 public:
  using QTableView::QTableView;
  GridViewInput* input = nullptr;
  void selectAll() override {
    if (input) input->interaction().rowsTableViewSelectAllMenuItemClicked();
  }
};

struct GridViewHarness : ClipboardWindowView {
  static constexpr int kLineNumberColumnWidth = 48;
  FakePasteboard pasteboard;
  UndoHistory undo;
  FakeAlerts alerts;
  FakeStatusLine status;
  ClipboardWorkspace workspace{ClipboardWindowServices{pasteboard, undo, alerts, status, *this}};
  MemoryUserDefaults defaults;
  ClipboardCommands commands{workspace, defaults, alerts};
  QMainWindow window;
  GridTable* table = new GridTable(&window);
  GridTableModel model{workspace};
  GridCellSheets sheets{workspace, commands, defaults, &window};
  GridViewInput* input = new GridViewInput(table, workspace, sheets.windows());

  GridViewHarness() {
    table->input = input;
    table->setModel(&model);
    table->verticalHeader()->hide();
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
  void refitColumns(std::size_t) override {
    model.rebuildColumns();
    table->setColumnWidth(0, kLineNumberColumnWidth);
    if (input) input->fitColumns();
  }
  void reloadGrid() override { model.reloadRows(); }
  void setTitle(std::string_view) override {}
  void setText(std::string_view) override {}
  void setToolbarItemsEnabled(bool) override {}
};

}  // namespace quarlo::testing
