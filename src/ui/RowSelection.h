// Row selections of the item views as the controller's index sets, both ways.
#pragma once

#include "model/IndexSet.h"

class QAbstractItemView;

namespace quarlo {

/// The rows of `view` that are selected.
IndexSet selectedRowsOf(const QAbstractItemView* view);
/// Selects exactly `rows` of `view`, every column of each.
void selectRowsOf(QAbstractItemView* view, const IndexSet& rows);

}  // namespace quarlo
