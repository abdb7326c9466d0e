// The Split and Join sheets.
#include "ui/ClipboardSplitJoinDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>

#include "model/Localized.h"
#include "model/OperationCode.h"
#include "ui/DialogWidgets.h"

namespace quarlo {
namespace {

// `english` is both the source text and what localized() looks up. The parent owns the box, so
// callers need not delete it.
QCheckBox* checkbox(const char* english, QWidget* parent) {
  auto* box = new QCheckBox(qstr(localized(english)), parent);
  box->setAccessibleName(box->text());
  return box;
}

// A separator box under its label, named after it for assistive technologies.
QComboBox* separatorBox(QFormLayout* form, const char* label, bool lineSeparators, QWidget* parent) {
  QComboBox* box = newSeparatorComboBox(lineSeparators, parent);
  box->setAccessibleName(qstr(localized(label)));
  // The colon is added to the visible label alone: "Line separator" shows as "Line separator:",
  // while the accessible name stays without it.
  form->addRow(qstr(localized(label)) + QLatin1Char(':'), box);
  return box;
}

// The sheet opens with the keyboard in `box` and its text selected, so that typing replaces
// the remembered separator (the Done and Cancel buttons come first in the dialog's own order).
void startTypingIn(QComboBox* box) {
  box->setFocus(Qt::OtherFocusReason);
  // QComboBox::lineEdit() is null for a box that is not editable, so `box` must be an editable
  // one.
  box->lineEdit()->selectAll();
}

}  // namespace

// Only builds and wires the controls; their values arrive with showForm. The form is held by
// reference and so must outlive the dialog.
ClipboardSplitDialog::ClipboardSplitDialog(SplitForm& form, QWidget* parent)
    : OperationDialog(qstr(operationTitle(op::Split)), parent), form_(form) {
  splitClipboardIntoLinesCheckbox = checkbox("Split clipboard into lines", this);
  controls()->addRow(splitClipboardIntoLinesCheckbox);
  lineSeparatorComboBox = separatorBox(controls(), "Line separator", true, this);
  splitLinesIntoColumnsCheckbox = checkbox("Split lines into columns", this);
  controls()->addRow(splitLinesIntoColumnsCheckbox);
  columnSeparatorComboBox = separatorBox(controls(), "Column separator", false, this);
  removeQuotesCheckbox = checkbox("Remove quotes", this);
  controls()->addRow(removeQuotesCheckbox);
  // Each separator can be edited only while its own kind of split is ticked. The signal also fires
  // when code changes the tick, not just on a click.
  connect(splitClipboardIntoLinesCheckbox, &QCheckBox::toggled, lineSeparatorComboBox, &QWidget::setEnabled);
  connect(splitLinesIntoColumnsCheckbox, &QCheckBox::toggled, columnSeparatorComboBox, &QWidget::setEnabled);
}

void ClipboardSplitDialog::showForm() {
  splitClipboardIntoLinesCheckbox->setChecked(form_.splitClipboardIntoLines);
  splitLinesIntoColumnsCheckbox->setChecked(form_.splitLinesIntoColumns);
  // Set directly because toggled fires only on a change. A new check box is unticked, so
  // setChecked(false) on it emits nothing and the separator box would stay enabled beside an
  // unticked option.
  lineSeparatorComboBox->setEnabled(form_.splitClipboardIntoLines);
  columnSeparatorComboBox->setEnabled(form_.splitLinesIntoColumns);
  setComboText(lineSeparatorComboBox, form_.lineSeparator);
  setComboText(columnSeparatorComboBox, form_.columnSeparator);
  removeQuotesCheckbox->setChecked(form_.removeQuotes);
  // The focus goes to the first separator in use, as a disabled box cannot take it; with both
  // splits off it goes to the first check box. This comes after the texts and enabled states are
  // set, since a text set later would undo the selection.
  if (form_.splitClipboardIntoLines) {
    startTypingIn(lineSeparatorComboBox);
  } else if (form_.splitLinesIntoColumns) {
    startTypingIn(columnSeparatorComboBox);
  } else {
    splitClipboardIntoLinesCheckbox->setFocus(Qt::OtherFocusReason);
  }
}

// The separators are read even when their boxes are disabled, so a text typed before its option
// was unticked is still in the form when the sheet is next shown.
void ClipboardSplitDialog::readForm() {
  form_.splitClipboardIntoLines = splitClipboardIntoLinesCheckbox->isChecked();
  form_.splitLinesIntoColumns = splitLinesIntoColumnsCheckbox->isChecked();
  form_.lineSeparator = comboText(lineSeparatorComboBox);
  form_.columnSeparator = comboText(columnSeparatorComboBox);
  form_.removeQuotes = removeQuotesCheckbox->isChecked();
}

// Unlike Split, Join has no options that switch a separator off, so both boxes stay enabled and
// need no wiring.
ClipboardJoinDialog::ClipboardJoinDialog(JoinForm& form, QWidget* parent)
    : OperationDialog(qstr(operationTitle(op::Join)), parent), form_(form) {
  lineSeparatorComboBox = separatorBox(controls(), "Line separator", true, this);
  columnSeparatorComboBox = separatorBox(controls(), "Column separator", false, this);
  addQuotesCheckbox = checkbox("Add quotes", this);
  controls()->addRow(addQuotesCheckbox);
}

void ClipboardJoinDialog::showForm() {
  setComboText(lineSeparatorComboBox, form_.lineSeparator);
  setComboText(columnSeparatorComboBox, form_.columnSeparator);
  addQuotesCheckbox->setChecked(form_.addQuotes);
  // Last, so that the text selected is the one just taken from the form.
  startTypingIn(lineSeparatorComboBox);
}

void ClipboardJoinDialog::readForm() {
  form_.lineSeparator = comboText(lineSeparatorComboBox);
  form_.columnSeparator = comboText(columnSeparatorComboBox);
  form_.addQuotes = addQuotesCheckbox->isChecked();
}

}  // namespace quarlo
