// The clipboard data window's raw text view: the clipboard or joined text, its control
// characters shown as pictures, in a monospace font, read-only. It lists the text's lines on
// demand from one copy of the text and an index of where each line starts, so a text of a
// million lines is shown at once (a text document lays out every line first, which takes
// seconds). A very long line is shown cut (ShownText.h).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <QAbstractTableModel>
#include <QTableView>

namespace quarlo {

class ClipboardTextModel : public QAbstractTableModel {
 public:
  using QAbstractTableModel::QAbstractTableModel;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 1; }
  QVariant data(const QModelIndex& index, int role) const override;

  void setText(std::string_view text);
  /// The whole text, as set.
  const std::string& text() const { return text_; }
  /// The length in bytes of the longest line as shown.
  std::size_t longestShownLine() const { return longestShownLine_; }

 private:
  std::string text_;
  std::vector<std::size_t> lineStarts_;  // one per line; lines end before the next start's line feed
  std::size_t longestShownLine_ = 0;
};

class ClipboardTextView : public QTableView {
 public:
  explicit ClipboardTextView(QWidget* parent);
  void setText(std::string_view text);
  const ClipboardTextModel& textModel() const { return *model_; }

 private:
  ClipboardTextModel* model_;
};

}  // namespace quarlo
