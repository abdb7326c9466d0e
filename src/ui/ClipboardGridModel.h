// The clipboard grid as a table model: the line-number column first, then one column per
// data column the window shows. Every cell is read from the workspace's grid when the view
// asks for it, so a grid of a million rows costs the view nothing until it is drawn, and
// nothing is copied when it is redrawn. Positions beyond the end of a row read as empty; a
// huge cell is shown cut (ShownText.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include <QAbstractTableModel>

#include "clipboard/ClipboardWorkspace.h"

namespace quarlo {

class ClipboardGridModel : public QAbstractTableModel {
 public:
  ClipboardGridModel(const ClipboardWorkspace& workspace, QObject* parent);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  /// The grid changed: every row is read again.
  void reload();
  /// The data columns to show: `count` of them (the grid width at the last refit).
  void setDataColumnCount(std::size_t count);

  /// Whether the table position shows a cell of the grid (the line-number column does not).
  bool isCell(int row, int tableColumn) const;
  /// The grid column shown in a table column (the line-number column is 0).
  static std::uint64_t gridColumn(int tableColumn) { return static_cast<std::uint64_t>(tableColumn - 1); }

 private:
  const ClipboardWorkspace& workspace_;
  int dataColumns_ = 0;
  int rows_ = 0;  // the rows the view knows of, brought up to the grid's by reload
};

}  // namespace quarlo
