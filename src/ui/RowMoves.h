// Reordering a list by dragging rows, shared by the input files list, the operations list
// and the Rearrange Columns list: a drag carries the set of dragged row indexes under the
// list's own MIME type; the controller moves those rows before the drop row.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <QMimeData>
#include <QString>

#include "editor/ListReordering.h"  // moveRows, for the lists that keep their rows here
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

}  // namespace quarlo
