// Reordering a list by dragging rows, shared by the input files list, the operations list
// and the Rearrange Columns list: a drag carries the set of dragged row indexes under the
// list's own MIME type, and a drop moves those rows before the drop row.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <QMimeData>
#include <QString>

#include "model/IndexSet.h"

namespace quarlo {

inline const QString kInputFilesDataType = QStringLiteral("InputFilesDataType");
inline const QString kOperationsDataType = QStringLiteral("OperationsDataType");
inline const QString kRearrangeColumnsDataType = QStringLiteral("RearrangeColumnsDataType");

/// Drag data holding `rows` under `type`, and only that type.
QMimeData* rowDragData(const QString& type, const IndexSet& rows);
/// The row indexes a drag of `type` carries; nullopt when it carries none of that type or
/// the data cannot be read.
std::optional<IndexSet> draggedRows(const QMimeData* data, const QString& type);

/// Moves the rows of `list` at `dragged` before row `dropRow` (0 to list.size(); larger
/// values mean the end), keeping their relative order, and returns the rows they now hold.
/// Indexes beyond the list are ignored; with none left nothing moves.
template <typename T>
IndexSet moveRows(std::vector<T>& list, const IndexSet& dragged, std::size_t dropRow) {
  if (dropRow > list.size()) dropRow = list.size();
  std::vector<T> before, moved, after;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (dragged.contains(i)) moved.push_back(std::move(list[i]));
    else if (i < dropRow) before.push_back(std::move(list[i]));
    else after.push_back(std::move(list[i]));
  }
  list.clear();
  const std::size_t first = before.size();
  for (auto* part : {&before, &moved, &after}) {
    for (T& item : *part) list.push_back(std::move(item));
  }
  IndexSet landed;
  if (!moved.empty()) landed.addRange(first, first + moved.size() - 1);
  return landed;
}

}  // namespace quarlo
