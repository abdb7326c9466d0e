// The clipboard grid's table view.
#include "ui/ClipboardGridView.h"

#include <QHeaderView>

#include "model/Localized.h"
#include "ui/ClipboardGridModel.h"
#include "ui/DialogWidgets.h"
#include "ui/GridViewInput.h"

namespace quarlo {
namespace {

// In pixels, so a row is 21 high.
constexpr int kRowHeight = 17 + 4;
constexpr int kDataColumnWidth = 100;

}  // namespace

ClipboardGridView::ClipboardGridView(const ClipboardWorkspace& workspace, QWidget* parent)
    : QTableView(parent), model_(new ClipboardGridModel(workspace, this)) {
  setModel(model_);
  setSelectionMode(QAbstractItemView::NoSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setAlternatingRowColors(true);
  setWordWrap(false);
  setCornerButtonEnabled(false);
  setAccessibleName(qstr(localized("Clipboard grid")));
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(kRowHeight);
  horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
  horizontalHeader()->setDefaultSectionSize(kDataColumnWidth);
  horizontalHeader()->setHighlightSections(false);
  sizeLineNumberColumn();
}

// Column 0 would otherwise take the 100 pixels of kDataColumnWidth. Eight zeros in the view's
// current font leave room for numbers up to 99999999, plus 8 spare pixels.
void ClipboardGridView::sizeLineNumberColumn() {
  // Wide enough for the largest line number a split can give.
  setColumnWidth(0, fontMetrics().horizontalAdvance(QStringLiteral("00000000")) + 8);
}

// The model goes first: a changed count resets it, which drops the width of column 0. With an
// unchanged count the model returns early and only that width is set again.
void ClipboardGridView::showColumns(std::size_t count) {
  model_->setDataColumnCount(count);
  sizeLineNumberColumn();
}

void ClipboardGridView::reload() {
  model_->reload();
  sizeLineNumberColumn();  // a reset header gives every section the default width
}

// Replaces the table's own select-all without calling it. Until setInput has been given a helper,
// this does nothing.
void ClipboardGridView::selectAll() {
  if (input_) input_->interaction().rowsTableViewSelectAllMenuItemClicked();
}

void ClipboardGridView::focusInEvent(QFocusEvent* event) {
  QTableView::focusInEvent(event);
  viewport()->update();  // the selection's colour follows the focus
}

// No model data changes with the focus, so the repaint has to be asked for here.
void ClipboardGridView::focusOutEvent(QFocusEvent* event) {
  QTableView::focusOutEvent(event);
  viewport()->update();
}

}  // namespace quarlo
