// Row selections of the item views.
#include "ui/RowSelection.h"

#include <QAbstractItemView>
#include <QItemSelection>

namespace quarlo {

// Translates between a view's selection model and an index set, one row number per selected row.
IndexSet selectedRowsOf(const QAbstractItemView* view) {
  IndexSet rows;
  for (const QModelIndex& index : view->selectionModel()->selectedRows()) rows.add(static_cast<std::uint64_t>(index.row()));
  return rows;
}

void selectRowsOf(QAbstractItemView* view, const IndexSet& rows) {
  QItemSelection selection;
  const int lastColumn = view->model()->columnCount() - 1;
  // Both ends of a range are included: rows 2, 3, 4 and 7 select 2 to 4 and 7 to 7. An empty set
  // clears the selection.
  for (const IndexSet::Range& range : rows.ranges()) {
    selection.select(view->model()->index(static_cast<int>(range.first), 0),
                     view->model()->index(static_cast<int>(range.last), lastColumn));
  }
  view->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

}  // namespace quarlo
