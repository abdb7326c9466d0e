// Painting the selection and the missing cells of the clipboard grid.
#include "ui/ClipboardGridDelegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

#include "ui/ClipboardGridModel.h"

namespace quarlo {

ClipboardGridDelegate::ClipboardGridDelegate(const ClipboardWorkspace& workspace, const ClipboardGridModel& model,
                                             QObject* parent)
    : QStyledItemDelegate(parent), workspace_(workspace), model_(model) {}

QColor ClipboardGridDelegate::selectionColour(bool gridHasFocus) {
  return gridHasFocus ? QColor(189, 222, 255) : QColor(212, 212, 212);
}

void ClipboardGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyleOptionViewItem cell = option;
  initStyleOption(&cell, index);
  // Only the workspace's selection is shown: not the style's hover, current-cell or
  // selection highlights, which would read as a selection the grid does not hold.
  cell.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_MouseOver);
  if (index.column() > 0) {
    const auto row = static_cast<std::uint64_t>(index.row());
    if (workspace_.selected2DIndexSet().containsRowIndex(row, ClipboardGridModel::gridColumn(index.column()))) {
      const bool focused = cell.widget != nullptr && cell.widget->hasFocus();
      cell.backgroundBrush = selectionColour(focused);
      cell.palette.setColor(QPalette::Text, Qt::black);
    } else if (!model_.isCell(index.row(), index.column())) {
      cell.backgroundBrush = QColor(128, 128, 128);
    }
  }
  const QStyle* style = cell.widget != nullptr ? cell.widget->style() : QApplication::style();
  style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, cell.widget);
}

}  // namespace quarlo
