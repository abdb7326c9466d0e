// Paints the clipboard grid's cells from the interaction controller rather than from Qt's
// selection (which the grid view keeps off): selected and focused cells in the highlight
// colour (the selected-cell colour while the view has the keyboard focus, a secondary grey
// without it), positions that hold no cell in 50 % grey, the focused cell with a frame, and
// the line numbers plain. The view's alternating row colours show under plain cells.
#pragma once

#include <QColor>
#include <QStyledItemDelegate>

#include "clipboard/GridInteraction.h"

class QAbstractItemView;

namespace quarlo {

/// The fill of a cell painted as `look`, or an invalid colour for none.
QColor gridCellFill(GridCellLook look, bool viewHasFocus);
/// The fill of the area right of the last column, in rows that hold grid data.
QColor gridAreaRightOfColumnsFill();

class GridCellDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  GridCellDelegate(const GridInteraction& interaction, QAbstractItemView* view);
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  const GridInteraction& interaction_;
  QAbstractItemView* view_;
};

}  // namespace quarlo
