// Reordering a list by dragging rows, shared by the input files list, the operations list
// and the Rearrange Columns list: a drag carries the set of dragged row indexes under the
// list's own MIME type; the controller moves those rows before the drop row.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <QAbstractItemModel>
#include <QMimeData>
#include <QString>

#include "editor/ListReordering.h"  // moveRows, for the lists that keep their rows here
#include "model/IndexSet.h"

namespace quarlo {

inline const QString kInputFilesDataType = QStringLiteral("InputFilesDataType");
inline const QString kOperationsDataType = QStringLiteral("OperationsDataType");
inline const QString kRearrangeColumnsDataType = QStringLiteral("RearrangeColumnsDataType");

/// The rows of `indexes` (invalid ones left out): what a drag of selected rows carries.
IndexSet rowsOf(const QModelIndexList& indexes);
/// The row a drop goes before: `row` between rows, the row dropped onto, or the end.
int dropRowOf(int row, const QModelIndex& parent, int rowCount);
/// Item flags of a list whose rows are dragged and dropped within it.
Qt::ItemFlags reorderableRowFlags(const QModelIndex& index);

/// Drag data holding `rows` under `type`, and only that type.
QMimeData* rowDragData(const QString& type, const IndexSet& rows);
/// The row indexes a drag of `type` carries; nullopt when it carries none of that type or
/// the data cannot be read.
std::optional<IndexSet> draggedRows(const QMimeData* data, const QString& type);

}  // namespace quarlo
