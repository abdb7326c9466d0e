// The initial and final operation windows.
#include "ui/InitialFinalDialogs.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>

#include "editor/OperationLabels.h"
#include "model/Localized.h"
#include "model/OperationCode.h"
#include "ui/DialogWidgets.h"

namespace quarlo {

// The dialog keeps a reference to the caller's form, so the form must outlive it. The constructor
// only creates and lays out the widgets; their values arrive in showForm and go back in readForm.
InitialOperationDialog::InitialOperationDialog(InitialOperationForm& form, QWidget* parent)
    : OperationDialog(qstr(operationTitle(op::Initial)), parent), form_(form) {
  decodeAsPopUp = newTaggedPopUp(encodingItems(), this);
  splitContentsIntoLinesCheckbox = new QCheckBox(qstr(localized("Split contents into lines")), this);
  // The flag picks the kind of list: true for the line separators here, false for the column
  // separators below. Swapping them would offer the wrong choices under each label.
  lineSeparatorComboBox = newSeparatorComboBox(true, this);
  splitLinesIntoColumnsCheckbox = new QCheckBox(qstr(localized("Split lines into columns")), this);
  columnSeparatorComboBox = newSeparatorComboBox(false, this);
  removeQuotesCheckbox = new QCheckBox(qstr(localized("Remove quotes")), this);
  controls()->addRow(qstr(localized("Decode as:")), decodeAsPopUp);
  controls()->addRow(splitContentsIntoLinesCheckbox);
  controls()->addRow(qstr(localized("Line separator:")), lineSeparatorComboBox);
  controls()->addRow(splitLinesIntoColumnsCheckbox);
  controls()->addRow(qstr(localized("Column separator:")), columnSeparatorComboBox);
  controls()->addRow(removeQuotesCheckbox);
}

// Copies the form into the widgets and overwrites anything typed since the last call. It must
// cover the same fields as readForm, or a value left out here would be replaced by the widget's
// default on reading.
void InitialOperationDialog::showForm() {
  selectTag(decodeAsPopUp, form_.decodeAsTag);
  splitContentsIntoLinesCheckbox->setChecked(form_.splitContentsIntoLines);
  splitLinesIntoColumnsCheckbox->setChecked(form_.splitLinesIntoColumns);
  removeQuotesCheckbox->setChecked(form_.removeQuotes);
  setComboText(lineSeparatorComboBox, form_.lineSeparator);
  setComboText(columnSeparatorComboBox, form_.columnSeparator);
}

// The reverse of showForm: all six widgets are written back, so a separator is stored even when
// the checkbox for its split is off.
void InitialOperationDialog::readForm() {
  form_.decodeAsTag = selectedTag(decodeAsPopUp);
  form_.splitContentsIntoLines = splitContentsIntoLinesCheckbox->isChecked();
  form_.splitLinesIntoColumns = splitLinesIntoColumnsCheckbox->isChecked();
  form_.removeQuotes = removeQuotesCheckbox->isChecked();
  // The separators are taken as the text of the combo box and not as a tag, unlike the encoding
  // above.
  form_.lineSeparator = comboText(lineSeparatorComboBox);
  form_.columnSeparator = comboText(columnSeparatorComboBox);
}

// Works like the initial dialog: the form is borrowed by reference, and the widgets stay at their
// defaults until showForm.
FinalOperationDialog::FinalOperationDialog(FinalOperationForm& form, QWidget* parent)
    : OperationDialog(qstr(operationTitle(op::Final)), parent), form_(form) {
  lineSeparatorComboBox = newSeparatorComboBox(true, this);
  columnSeparatorComboBox = newSeparatorComboBox(false, this);
  addQuotesCheckbox = new QCheckBox(qstr(localized("Add quotes")), this);
  addLineSeparatorCheckbox = new QCheckBox(qstr(localized("Add line separator after the last line")), this);
  encodeAsPopUp = newTaggedPopUp(encodingItems(), this);
  fileNameTextField = new QLineEdit(this);
  // The tags start at 1 here, while the label lists of the line operation windows start at 0.
  writeModePopUp = newTaggedPopUp(labelItems(1, 3, stringForOutputFileWriteMode), this);
  controls()->addRow(qstr(localized("Join columns with:")), columnSeparatorComboBox);
  controls()->addRow(qstr(localized("Join lines with:")), lineSeparatorComboBox);
  controls()->addRow(addQuotesCheckbox);
  controls()->addRow(addLineSeparatorCheckbox);
  controls()->addRow(qstr(localized("Encode as:")), encodeAsPopUp);
  controls()->addRow(qstr(localized("File name:")), fileNameTextField);
  controls()->addRow(qstr(localized("Write mode:")), writeModePopUp);
}

// Besides filling the widgets, this sets the starting point from which readForm tells whether the
// file name was edited.
void FinalOperationDialog::showForm() {
  addQuotesCheckbox->setChecked(form_.addQuotes);
  addLineSeparatorCheckbox->setChecked(form_.addLineSeparator);
  selectTag(encodeAsPopUp, form_.encodeAsTag);
  setComboText(lineSeparatorComboBox, form_.lineSeparator);
  setComboText(columnSeparatorComboBox, form_.columnSeparator);
  fileNameTextField->setText(qstr(form_.fileName));
  selectTag(writeModePopUp, form_.writeModeTag);
}

void FinalOperationDialog::readForm() {
  form_.addQuotes = addQuotesCheckbox->isChecked();
  form_.addLineSeparator = addLineSeparatorCheckbox->isChecked();
  form_.encodeAsTag = selectedTag(encodeAsPopUp);
  form_.lineSeparator = comboText(lineSeparatorComboBox);
  form_.columnSeparator = comboText(columnSeparatorComboBox);
  form_.fileName = stdstr(fileNameTextField->text());
  // Only typing in the field sets the flag, so retyping the same name still counts as an edit.
  // Calling showForm again before this line would lose both the typed name and the flag.
  form_.fileNameEdited = fileNameTextField->isModified();  // setText in showForm clears it
  form_.writeModeTag = selectedTag(writeModePopUp);
}

}  // namespace quarlo
