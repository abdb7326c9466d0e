// How a position of the clipboard grid is painted before its text: filled with the selection
// colour when the workspace's selection holds it (the table's own selection is off), with
// 50 % grey when the row has no cell there, and left to the row's alternating colour
// otherwise. Line numbers are never filled. All cell painting is decided here; the style's
// own highlights (hover, current cell) are not drawn.
#pragma once

#include <QStyledItemDelegate>

#include "clipboard/ClipboardWorkspace.h"

namespace quarlo {

class ClipboardGridModel;

class ClipboardGridDelegate : public QStyledItemDelegate {
 public:
  ClipboardGridDelegate(const ClipboardWorkspace& workspace, const ClipboardGridModel& model, QObject* parent);

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  /// The fill of the selected cells: the selection colour while the grid has the keyboard
  /// focus, a quieter one without it.
  static QColor selectionColour(bool gridHasFocus);

 private:
  const ClipboardWorkspace& workspace_;
  const ClipboardGridModel& model_;
};

}  // namespace quarlo
