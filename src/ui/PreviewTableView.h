// A preview table that moves the window of shown lines with the arrow keys: with Alt ten
// lines, with Ctrl to the start or the end, plainly one line when the selection is on the
// first or last row. Every other key, and a plain arrow inside the rows, moves the selection
// as a table does. Return is swallowed.
#pragma once

#include <QTableView>

#include "editor/MainWindowView.h"

namespace quarlo {

class PreviewPanel;

class PreviewTableView : public QTableView {
 public:
  PreviewTableView(PreviewTable table, QWidget* parent);
  /// The panel the keys go to; without one the table behaves as any table.
  void setPreviewPanel(PreviewPanel* panel) { panel_ = panel; }
  /// The selected row, if any.
  std::optional<std::int64_t> selectedRow() const;
  /// Selects exactly `row`.
  void selectRow(std::int64_t row);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  PreviewTable table_;
  PreviewPanel* panel_ = nullptr;
};

}  // namespace quarlo
