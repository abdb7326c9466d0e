// GridViewInput: what the clipboard grid's QTableView needs to follow the grid's own rules
// of selection and focus. Made over a view whose model has the line numbers in column 0 and
// grid column c in column c+1, it
//   - turns left mouse presses in the rows, header clicks, and the keys the grid handles
//     into plain values for the interaction controller (which it owns), and asks the view
//     to redraw or to scroll to the focus when the controller says so;
//   - paints the cells through GridCellDelegate and fills the area right of the last column
//     in the rows that hold data, and repaints when the view gains or loses the focus;
//   - lays out the column widths (fitColumns, after the model's columns were rebuilt, and
//     again on resizing while the view has fewer than 6 columns), and fits a column to its
//     texts when its header's divider is double-clicked.
// Qt's own selection is turned off (NoSelection): the grid's selection is the workspace's.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <Qt>

#include "clipboard/GridInteraction.h"

class QTableView;

namespace quarlo {

/// The controller's modifier flags for Qt's (Ctrl, Shift and Alt; others are ignored).
GridModifiers gridModifiers(Qt::KeyboardModifiers modifiers);
/// The grid key of a Qt key code; kOther for keys the grid leaves to the view.
GridKey gridKey(int qtKey);

class GridViewInput : public QObject, public GridInteractionView {
  Q_OBJECT
 public:
  /// Installs itself on `view` (and becomes its child, so it lives as long as the view);
  /// made once the view has its final viewport and header.
  GridViewInput(QTableView* view, ClipboardWorkspace& workspace, GridCellWindows& cellWindows);

  GridInteraction& interaction() { return interaction_; }

  /// Sets the data columns' widths for the grid's width: sharing what the line-number column
  /// (whose width is the view's) leaves up to 5 columns, else 100 wide. Call it once the
  /// model has its new columns.
  void fitColumns();
  /// The width that fits data column `viewColumn` to the widest of its texts.
  int sizeToFitWidth(int viewColumn) const;

  /// Redraws the cells and reports a possibly changed selection.
  void redrawGrid() override;
  void focusMoved(std::int64_t previousRow, std::int64_t previousColumn, std::int64_t row,
                  std::int64_t column) override;

 signals:
  /// A click, a header click or Select All may have changed the selection, and with it
  /// which commands are enabled.
  void selectionChanged();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool mousePressed(QEvent* event);
  bool keyPressed(QEvent* event);
  void paintAreaRightOfColumns();

  QTableView* view_;
  QPointer<QWidget> viewport_;
  QPointer<QWidget> headerViewport_;
  GridInteraction interaction_;
  Qt::KeyboardModifiers headerPressModifiers_;
};

}  // namespace quarlo
