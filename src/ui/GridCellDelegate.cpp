// Cell painting of the clipboard grid.
#include "ui/GridCellDelegate.h"

#include <QAbstractItemView>
#include <QPainter>

namespace quarlo {

QColor gridCellFill(GridCellLook look, bool viewHasFocus) {
  switch (look) {
    case GridCellLook::kHighlighted:
      return viewHasFocus ? QColor(189, 222, 255) : QColor(212, 212, 212);
    case GridCellLook::kNoCell:
      return QColor(128, 128, 128);
    case GridCellLook::kLineNumber:
    case GridCellLook::kPlain:
      break;
  }
  return {};
}

QColor gridAreaRightOfColumnsFill() { return QColor(230, 230, 230); }

GridCellDelegate::GridCellDelegate(const GridInteraction& interaction, QAbstractItemView* view)
    : QStyledItemDelegate(view), interaction_(interaction), view_(view) {}

void GridCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyleOptionViewItem plain = option;
  // The grid's own selection is drawn here; Qt's selected and current-item looks would
  // only contradict it.
  plain.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
  const GridCellLook look = interaction_.cellLook(index.row(), index.column());
  const QColor fill = gridCellFill(look, view_->hasFocus());
  if (fill.isValid()) {
    painter->fillRect(option.rect, fill);
    plain.palette.setColor(QPalette::Text, Qt::black);  // readable on the fills in a dark theme too
  }
  QStyledItemDelegate::paint(painter, plain, index);
  if (index.column() >= 1 && interaction_.isFocused(index.row(), index.column() - 1)) {
    painter->save();
    painter->setPen(QPen(option.palette.color(QPalette::Active, QPalette::Highlight), 2));
    painter->drawRect(QRectF(option.rect).adjusted(1, 1, -1, -1));
    painter->restore();
  }
}

}  // namespace quarlo
