// The clipboard grid's table: the line-number column, then the data columns headed "1", "2",
// ...; rows of one fixed height, so a million of them are laid out without being measured.
// The table's own selection is off: the cells show the workspace's selection, painted by the
// grid's input helper (GridViewInput and its GridCellDelegate).
#pragma once

#include <cstddef>

#include <QTableView>

#include "clipboard/ClipboardWorkspace.h"

namespace quarlo {

class ClipboardGridModel;
class GridViewInput;

class ClipboardGridView : public QTableView {
 public:
  ClipboardGridView(const ClipboardWorkspace& workspace, QWidget* parent);

  ClipboardGridModel* gridModel() const { return model_; }
  /// Rebuilds the data columns: `count` of them.
  void showColumns(std::size_t count);
  /// Reads every row again; the place scrolled to stays as far as the rows still reach.
  void reload();
  /// The grid's own rules for the clicks and keys; Edit > Select All goes to them too.
  void setInput(GridViewInput* input) { input_ = input; }
  void selectAll() override;

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void sizeLineNumberColumn();

  ClipboardGridModel* model_;
  GridViewInput* input_ = nullptr;
};

}  // namespace quarlo
