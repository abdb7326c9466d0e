// Tagged pop-ups, separator combo boxes and the column list of the operation windows.
#include "ui/DialogWidgets.h"

#include <QLineEdit>
#include <QSignalBlocker>

#include "editor/ColumnTable.h"
#include "model/FieldsAndLinesParser.h"
#include "model/Localized.h"

namespace quarlo {

// Helpers that carry values between plain form data and Qt widgets. Pop-ups keep an integer tag as
// item data, so a choice is found by tag and does not depend on position or translated title.
// Separator boxes pass text, and the column list passes row numbers. The functions that refill a
// widget block its signals meanwhile, so a caller that relies on those signals must update its own
// state afterwards; selectTag does not block them.
QComboBox* newTaggedPopUp(const std::vector<TaggedItem>& items, QWidget* parent) {
  auto* popUp = new QComboBox(parent);
  setTaggedItems(popUp, items);
  return popUp;
}

void setTaggedItems(QComboBox* popUp, const std::vector<TaggedItem>& items) {
  const QSignalBlocker blocker(popUp);
  popUp->clear();
  for (const auto& [tag, title] : items) popUp->addItem(qstr(title), QVariant::fromValue<qlonglong>(tag));
}

void selectTag(QComboBox* popUp, std::int64_t tag) {
  // Searches with the same qlonglong type that setTaggedItems stored, so the comparison is between
  // equal types.
  const int index = popUp->findData(QVariant::fromValue<qlonglong>(tag));
  if (index >= 0) popUp->setCurrentIndex(index);
}

std::int64_t selectedTag(const QComboBox* popUp) {
  const QVariant data = popUp->currentData();
  return data.isValid() ? data.toLongLong() : 0;
}

std::vector<TaggedItem> labelItems(std::int64_t first, std::int64_t last, std::string (*label)(std::int64_t)) {
  std::vector<TaggedItem> items;
  // Both ends are included: 1 to 3 gives three items, and a first above last gives none.
  for (std::int64_t tag = first; tag <= last; ++tag) items.emplace_back(tag, label(tag));
  return items;
}

std::vector<TaggedItem> encodingItems() {
  return {{1, FieldsAndLinesParser::stringForEncoding(encoding::UTF8)},
          {2, FieldsAndLinesParser::stringForEncoding(encoding::WindowsCP1252)},
          {3, FieldsAndLinesParser::stringForEncoding(encoding::MacRoman)},
          {4, FieldsAndLinesParser::stringForEncoding(encoding::ASCII)}};
}

QComboBox* newSeparatorComboBox(bool lineSeparators, QWidget* parent) {
  auto* combo = new QComboBox(parent);
  combo->setEditable(true);
  // Without this, pressing Enter would add the typed text to the list of common separators.
  combo->setInsertPolicy(QComboBox::NoInsert);
  // The backslash forms the windows show; the list is only a convenience, any text may be typed.
  const QStringList common = lineSeparators ? QStringList{"\\n", "\\r\\n", "\\r", "\\n\\n"}
                                            : QStringList{",", "\\t", "|", ";", " "};
  combo->addItems(common);
  return combo;
}

std::string comboText(const QComboBox* combo) { return stdstr(combo->currentText()); }

void setComboText(QComboBox* combo, const std::string& text) {
  const QSignalBlocker blocker(combo);
  // The index is cleared first because changing it also rewrites the edit text; done afterwards,
  // it would wipe the text just set.
  combo->setCurrentIndex(-1);
  combo->setEditText(qstr(text));
}

ColumnListWidget::ColumnListWidget(QWidget* parent) : QListWidget(parent) {
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setUniformItemSizes(true);
}

void ColumnListWidget::showColumns(const std::vector<ColumnEntry>& rows, const IndexSet& selected) {
  const QSignalBlocker blocker(this);
  clear();
  for (const ColumnEntry& entry : rows) addItem(qstr(columnRowText(entry)));
  // The loop runs over rows, not over the set, so numbers past the end are ignored: with three
  // rows and {1, 7}, only row 1 is selected.
  for (int row = 0; row < count(); ++row) item(row)->setSelected(selected.contains(static_cast<std::uint64_t>(row)));
}

IndexSet ColumnListWidget::selectedRows() const {
  IndexSet rows;
  for (int row = 0; row < count(); ++row) {
    if (item(row)->isSelected()) rows.add(static_cast<std::uint64_t>(row));
  }
  return rows;
}

}  // namespace quarlo
