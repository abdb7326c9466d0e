// Serving the clipboard grid to its table view.
#include "ui/ClipboardGridModel.h"

#include "ui/ShownText.h"

namespace quarlo {

ClipboardGridModel::ClipboardGridModel(const ClipboardWorkspace& workspace, QObject* parent)
    : QAbstractTableModel(parent), workspace_(workspace) {}

int ClipboardGridModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : rows_;
}

int ClipboardGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 1 + dataColumns_; }

bool ClipboardGridModel::isCell(int row, int tableColumn) const {
  const Grid& grid = workspace_.clipboardDataArray();
  return tableColumn >= 1 && row >= 0 && static_cast<std::size_t>(row) < grid.size() &&
         gridColumn(tableColumn) < grid[static_cast<std::size_t>(row)].size();
}

QVariant ClipboardGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  if (index.column() == 0) {
    if (role == Qt::DisplayRole) return index.row() + 1;
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return {};
  }
  if (role != Qt::DisplayRole) return {};
  if (!isCell(index.row(), index.column())) return QString();
  const std::string& cell = workspace_.clipboardDataArray()[static_cast<std::size_t>(index.row())][gridColumn(index.column())];
  return shownText(cell);
}

QVariant ClipboardGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal) return {};
  if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::AlignCenter);
  if (role != Qt::DisplayRole || section == 0) return {};
  return section;  // data column c shows c + 1, the table column's own number
}

Qt::ItemFlags ClipboardGridModel::flags(const QModelIndex& index) const {
  // The selection is the workspace's, drawn by the view; the table's own is never used.
  return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
}

void ClipboardGridModel::reload() {
  // Rows come and go without a reset, so the columns keep the widths they were given.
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
  if (rows_ > 0) emit dataChanged(index(0, 0), index(rows_ - 1, dataColumns_));
}

void ClipboardGridModel::setDataColumnCount(std::size_t count) {
  const int columns = static_cast<int>(count);
  if (columns == dataColumns_) return;
  beginResetModel();
  dataColumns_ = columns;
  rows_ = static_cast<int>(workspace_.clipboardDataArray().size());
  endResetModel();
}

}  // namespace quarlo
