// Lines on demand for the raw text view.
#include "ui/ClipboardTextView.h"

#include <algorithm>
#include <cstring>

#include <QFontDatabase>
#include <QHeaderView>

#include "model/Localized.h"
#include "ui/DialogWidgets.h"
#include "ui/ShownText.h"

namespace quarlo {

// Zero rows before the first setText; at least one afterwards, as even an empty text has one line.
int ClipboardTextModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(lineStarts_.size());
}

QVariant ClipboardTextModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || role != Qt::DisplayRole) return {};
  const auto line = static_cast<std::size_t>(index.row());
  const std::size_t start = lineStarts_[line];
  const std::size_t end = line + 1 < lineStarts_.size() ? lineStarts_[line + 1] - 1 : text_.size();
  return shownText(std::string_view(text_).substr(start, end - start));
}

void ClipboardTextModel::setText(std::string_view text) {
  beginResetModel();
  text_.assign(text);
  lineStarts_.clear();
  longestShownLine_ = 0;
  // A trailing line feed gives a final empty line: "a\n" has starts 0 and 2. There the search
  // covers zero bytes, finds nothing and ends the loop.
  std::size_t start = 0;
  for (;;) {
    lineStarts_.push_back(start);
    const void* feed = std::memchr(text_.data() + start, '\n', text_.size() - start);
    const std::size_t end = feed ? static_cast<std::size_t>(static_cast<const char*>(feed) - text_.data()) : text_.size();
    // A line longer than kMaxShownBytes counts as kMaxShownBytes + 1, so one huge line cannot
    // stretch the column to its full length.
    longestShownLine_ = std::max(longestShownLine_, std::min(end - start, kMaxShownBytes + 1));
    if (feed == nullptr) break;
    start = end + 1;
  }
  endResetModel();
}

ClipboardTextView::ClipboardTextView(QWidget* parent) : QTableView(parent), model_(new ClipboardTextModel(this)) {
  setModel(model_);
  setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  setSelectionMode(QAbstractItemView::NoSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setShowGrid(false);
  setWordWrap(false);
  setAccessibleName(qstr(localized("Clipboard text")));
  horizontalHeader()->hide();
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Measured after setFont, so that the row height fits the monospace font.
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 2);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
}

void ClipboardTextView::setText(std::string_view text) {
  model_->setText(text);
  // A monospace font: the longest line's width is its length in characters (bytes, a little
  // more for text outside ASCII) times one character's.
  const int characters = static_cast<int>(model_->longestShownLine()) + 2;
  // Set after the model's reset, which would otherwise put the column back to the default width.
  // Short texts still fill the viewport.
  setColumnWidth(0, std::max(viewport()->width(), characters * fontMetrics().horizontalAdvance(QLatin1Char('M'))));
  scrollToTop();
}

}  // namespace quarlo
