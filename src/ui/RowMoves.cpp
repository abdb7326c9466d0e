// The drag data of list reordering: the dragged row indexes as a JSON list.
#include "ui/RowMoves.h"

#include <nlohmann/json.hpp>

namespace quarlo {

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
