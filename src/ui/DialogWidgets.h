// The widgets every operation window is built from, and the conversions between the form
// structs and them: pop-ups whose items carry their tag as item data, separator combo boxes
// with the common separators, number fields, and the multi-selection column list.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <QComboBox>
#include <QListWidget>
#include <QString>

#include "model/IndexSet.h"
#include "model/InputFileRecord.h"

namespace quarlo {

inline QString qstr(const std::string& text) { return QString::fromStdString(text); }
inline std::string stdstr(const QString& text) { return text.toStdString(); }

/// One pop-up item: the tag it stores and its (already localized) title.
using TaggedItem = std::pair<std::int64_t, std::string>;

/// A pop-up whose items carry their tag as item data, in the order given.
QComboBox* newTaggedPopUp(const std::vector<TaggedItem>& items, QWidget* parent = nullptr);
/// Replaces the items of `popUp`.
void setTaggedItems(QComboBox* popUp, const std::vector<TaggedItem>& items);
/// Selects the item tagged `tag`; a tag no item carries leaves the selection as it was.
void selectTag(QComboBox* popUp, std::int64_t tag);
/// The tag of the selected item (0 when nothing is selected).
std::int64_t selectedTag(const QComboBox* popUp);
/// The items of a label table: `label(first)` ... `label(last)` tagged first..last.
std::vector<TaggedItem> labelItems(std::int64_t first, std::int64_t last, std::string (*label)(std::int64_t));
/// The encoding pop-up items: tags 1 to 4, UTF-8, Windows CP1252, Mac Roman, ASCII.
std::vector<TaggedItem> encodingItems();

/// An editable combo box offering the common line or column separators in their backslash
/// form; the form keeps what it shows and reads back as typed.
QComboBox* newSeparatorComboBox(bool lineSeparators, QWidget* parent = nullptr);
/// The combo box's text, whether picked from its list or typed.
std::string comboText(const QComboBox* combo);
void setComboText(QComboBox* combo, const std::string& text);

/// The column list of Trim, Replace and Reformat Column: one "3. Price" row per column entry,
/// several rows selectable.
class ColumnListWidget : public QListWidget {
 public:
  explicit ColumnListWidget(QWidget* parent = nullptr);
  /// Lists `rows` and selects exactly `selected`, without reporting a selection change.
  void showColumns(const std::vector<ColumnEntry>& rows, const IndexSet& selected);
  IndexSet selectedRows() const;
};

}  // namespace quarlo
