// Arrow-key paging of the preview tables.
#include "ui/PreviewTableView.h"

#include <QHeaderView>
#include <QKeyEvent>

#include "editor/PreviewPanel.h"

namespace quarlo {

// Hands the arrow keys pressed in a preview table to the panel, with the table's identity and the
// selected row, and leaves the rest of the keys, but for Return and Enter, to the table view. Rows
// are selected whole and one at a time, so at most one is reported.
PreviewTableView::PreviewTableView(PreviewTable table, QWidget* parent) : QTableView(parent), table_(table) {
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setAlternatingRowColors(true);
  verticalHeader()->hide();
  verticalHeader()->setDefaultSectionSize(17 + 4);
  horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
}

std::optional<std::int64_t> PreviewTableView::selectedRow() const {
  // A view has no selection model until a model is set on it.
  if (selectionModel() == nullptr) return std::nullopt;
  const QModelIndexList rows = selectionModel()->selectedRows();
  if (rows.isEmpty()) return std::nullopt;
  return rows.front().row();
}

void PreviewTableView::selectRow(std::int64_t row) { QTableView::selectRow(static_cast<int>(row)); }

void PreviewTableView::keyPressEvent(QKeyEvent* event) {
  if (panel_ == nullptr) {
    QTableView::keyPressEvent(event);
    return;
  }
  // The event stays accepted, so the key does not go on to the parent widget either.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return;
  const bool up = event->key() == Qt::Key_Up;
  if (!up && event->key() != Qt::Key_Down) {
    QTableView::keyPressEvent(event);
    return;
  }
  const std::optional<std::int64_t> row = selectedRow();
  const Qt::KeyboardModifiers modifiers = event->modifiers();
  // Only a plain arrow can come back unhandled, and the view then moves the selection; with Alt or
  // Ctrl the key ends at the panel.
  bool handled = true;
  // Alt is tested before Ctrl, as the paging rules say.
  if (modifiers & Qt::AltModifier) {
    up ? panel_->previewTableViewAlternateUpKeyPressed(table_, row)
       : panel_->previewTableViewAlternateDownKeyPressed(table_, row);
  } else if (modifiers & Qt::ControlModifier) {
    up ? panel_->previewTableViewCommandUpKeyPressed(table_, row)
       : panel_->previewTableViewCommandDownKeyPressed(table_, row);
  } else {
    handled = up ? panel_->previewTableViewUpKeyPressed(table_, row) : panel_->previewTableViewDownKeyPressed(table_, row);
  }
  if (!handled) QTableView::keyPressEvent(event);
}

}  // namespace quarlo
