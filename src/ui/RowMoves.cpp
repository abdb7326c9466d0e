// The drag data of list reordering (the dragged row indexes as a JSON list) and the row
// helpers every reorderable list model shares.
#include "ui/RowMoves.h"

#include <nlohmann/json.hpp>

namespace quarlo {

IndexSet rowsOf(const QModelIndexList& indexes) {
  IndexSet rows;
  for (const QModelIndex& index : indexes) {
    if (index.isValid()) rows.add(static_cast<std::uint64_t>(index.row()));
  }
  return rows;
}

int dropRowOf(int row, const QModelIndex& parent, int rowCount) {
  if (row >= 0) return row;
  return parent.isValid() ? parent.row() : rowCount;  // onto a row: before it
}

Qt::ItemFlags reorderableRowFlags(const QModelIndex& index) {
  if (!index.isValid()) return Qt::ItemIsDropEnabled;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
}

QMimeData* rowDragData(const QString& type, const IndexSet& rows) {
  nlohmann::json list = nlohmann::json::array();
  rows.forEachIndex([&](std::uint64_t row) {
    list.push_back(row);
    return true;
  });
  auto* data = new QMimeData;
  data->setData(type, QByteArray::fromStdString(list.dump()));
  return data;
}

std::optional<IndexSet> draggedRows(const QMimeData* data, const QString& type) {
  if (data == nullptr || !data->hasFormat(type)) return std::nullopt;
  const nlohmann::json list = nlohmann::json::parse(data->data(type).toStdString(), nullptr, false);
  if (!list.is_array()) return std::nullopt;
  IndexSet rows;
  for (const nlohmann::json& row : list) {
    if (!row.is_number_unsigned()) return std::nullopt;
    rows.add(row.get<std::uint64_t>());
  }
  return rows;
}

}  // namespace quarlo
