// The character and line operation windows and the Set Number of Columns window.
#include "ui/LineOperationDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>

#include "editor/OperationLabels.h"
#include "model/Localized.h"
#include "model/OperationCode.h"
#include "ui/DialogWidgets.h"

namespace quarlo {
namespace {

// Shared by the skip, trim and replace line windows so that they show the same label. The parent
// owns the returned checkbox.
QCheckBox* caseSensitiveCheckbox(QWidget* parent) {
  return new QCheckBox(qstr(localized("Case-sensitive")), parent);
}

}  // namespace

// Builds the widgets and lays them out; the form is kept by reference and must outlive the dialog.
// The other dialogs here follow the same pattern, with showForm filling the widgets and readForm
// storing them.
ReplaceCharacterDialog::ReplaceCharacterDialog(ReplaceCharacterForm& form, QWidget* parent)
    : OperationDialog(qstr(operationTitle(op::ReplaceCharacter)), parent), form_(form) {
  // The numbers are the tags that showForm selects and readForm stores in typeTag, so they must
  // agree with the form's meaning of them. The order of the entries sets only their place in the
  // list.
  typePopUp = newTaggedPopUp({{0, localized("Characters Listed")},
                              {1, localized("ASCII Control Characters")},
                              {2, localized("Uncommon Characters")}},
                             this);
  whatTextField = new QLineEdit(this);
  withTextField = new QLineEdit(this);
  controls()->addRow(qstr(localized("Replace:")), typePopUp);
  controls()->addRow(qstr(localized("Characters:")), whatTextField);
  controls()->addRow(qstr(localized("With:")), withTextField);
}

void ReplaceCharacterDialog::showForm() {
  selectTag(typePopUp, form_.typeTag);
  whatTextField->setText(qstr(form_.what));
  withTextField->setText(qstr(form_.with));
}

// Both texts are stored whichever type is chosen, so the listed characters are kept in the form
// when the type is one of the other two.
void ReplaceCharacterDialog::readForm() {
  form_.typeTag = selectedTag(typePopUp);
  form_.what = stdstr(whatTextField->text());
  form_.with = stdstr(withTextField->text());
}

// The only window here that talks to its form while it is open: a change of skip type goes to the
// form at once, without waiting for readForm.
SkipLineDialog::SkipLineDialog(SkipLineForm& form, QWidget* parent)
    : OperationDialog(qstr(operationTitle(op::SkipLine)), parent), form_(form) {
  skipIfPopUp = newTaggedPopUp(labelItems(0, 5, stringForLineSkipType), this);
  textField = new QLineEdit(this);
  caseSensitiveButton = caseSensitiveCheckbox(this);
  controls()->addRow(qstr(localized("Skip:")), skipIfPopUp);
  controls()->addRow(qstr(localized("Text:")), textField);
  controls()->addRow(caseSensitiveButton);
  // The placeholder follows the skip type: the form decides, the field shows it.
  connect(skipIfPopUp, &QComboBox::currentIndexChanged, this, [this] {
    // The form must hear of the new type first, because the next line reads the placeholder that
    // belongs to it.
    form_.skipTypeChanged(selectedTag(skipIfPopUp));
    textField->setPlaceholderText(qstr(form_.placeholder));
  });
}

// Selecting the tag can fire the handler connected in the constructor, which calls skipTypeChanged
// on the form before its text is read below.
void SkipLineDialog::showForm() {
  caseSensitiveButton->setChecked(form_.caseSensitive);
  selectTag(skipIfPopUp, form_.skipIfTag);
  textField->setText(qstr(form_.text));
  // Needed although the handler also sets the placeholder: currentIndexChanged is not emitted when
  // the selected entry stays the same, and the field would then show no placeholder or an old one.
  textField->setPlaceholderText(qstr(form_.placeholder));
}

// The placeholder is not read back, since the form itself supplies it.
void SkipLineDialog::readForm() {
  form_.caseSensitive = caseSensitiveButton->isChecked();
  form_.skipIfTag = selectedTag(skipIfPopUp);
  form_.text = stdstr(textField->text());
}

// Two independent tags describe a trim: what is removed and from where. The text field is present
// for each choice of either.
TrimLineDialog::TrimLineDialog(TrimLineForm& form, QWidget* parent)
    : OperationDialog(qstr(operationTitle(op::TrimLine)), parent), form_(form) {
  trimWhatPopUp = newTaggedPopUp(labelItems(0, 3, stringForTrimType), this);
  trimFromPopUp = newTaggedPopUp(labelItems(0, 2, stringForTrimFromWhere), this);
  textField = new QLineEdit(this);
  caseSensitiveButton = caseSensitiveCheckbox(this);
  controls()->addRow(qstr(localized("Trim:")), trimWhatPopUp);
  controls()->addRow(qstr(localized("Text:")), textField);
  controls()->addRow(qstr(localized("From:")), trimFromPopUp);
  controls()->addRow(caseSensitiveButton);
}

void TrimLineDialog::showForm() {
  caseSensitiveButton->setChecked(form_.caseSensitive);
  selectTag(trimWhatPopUp, form_.trimWhatTag);
  selectTag(trimFromPopUp, form_.trimFromTag);
  textField->setText(qstr(form_.text));
}

// The text is stored whatever the trim type is; nothing here clears it when the type changes.
void TrimLineDialog::readForm() {
  form_.caseSensitive = caseSensitiveButton->isChecked();
  form_.trimWhatTag = selectedTag(trimWhatPopUp);
  form_.trimFromTag = selectedTag(trimFromPopUp);
  form_.text = stdstr(textField->text());
}

// Uses the same form fields as the character replacement, plus case sensitivity, but its type tags
// come from the replace type labels.
ReplaceLineDialog::ReplaceLineDialog(ReplaceLineForm& form, QWidget* parent)
    : OperationDialog(qstr(operationTitle(op::ReplaceLine)), parent), form_(form) {
  typePopUp = newTaggedPopUp(labelItems(0, 1, stringForReplaceType), this);
  whatTextField = new QLineEdit(this);
  withTextField = new QLineEdit(this);
  caseSensitiveButton = caseSensitiveCheckbox(this);
  controls()->addRow(qstr(localized("Replace:")), typePopUp);
  controls()->addRow(qstr(localized("What:")), whatTextField);
  controls()->addRow(qstr(localized("With:")), withTextField);
  controls()->addRow(caseSensitiveButton);
}

void ReplaceLineDialog::showForm() {
  caseSensitiveButton->setChecked(form_.caseSensitive);
  selectTag(typePopUp, form_.typeTag);
  whatTextField->setText(qstr(form_.what));
  withTextField->setText(qstr(form_.with));
}

// An empty field is stored as an empty string; no input is refused here.
void ReplaceLineDialog::readForm() {
  form_.caseSensitive = caseSensitiveButton->isChecked();
  form_.typeTag = selectedTag(typePopUp);
  form_.what = stdstr(whatTextField->text());
  form_.with = stdstr(withTextField->text());
}

// The count is edited as plain text in a line edit without a validator, so the form can receive an
// empty or non-numeric entry.
JoinLinesDialog::JoinLinesDialog(JoinLinesForm& form, QWidget* parent)
    : OperationDialog(qstr(operationTitle(op::JoinLines)), parent), form_(form) {
  numberToJoinTextField = new QLineEdit(this);
  separatorTextField = new QLineEdit(this);
  controls()->addRow(qstr(localized("Number of lines to join:")), numberToJoinTextField);
  controls()->addRow(qstr(localized("Separator:")), separatorTextField);
}

void JoinLinesDialog::showForm() {
  numberToJoinTextField->setText(qstr(form_.numberToJoin));
  separatorTextField->setText(qstr(form_.separator));
}

// The count is passed on as typed, with no conversion to a number, so showForm can later show
// exactly the same characters.
void JoinLinesDialog::readForm() {
  form_.numberToJoin = stdstr(numberToJoinTextField->text());
  form_.separator = stdstr(separatorTextField->text());
}

// The title is a fixed phrase and not the operationTitle of one code, as in the other windows
// here.
SetNumberOfColumnsDialog::SetNumberOfColumnsDialog(SetNumberOfColumnsForm& form, QWidget* parent)
    : OperationDialog(qstr(localized("Set Number of Columns")), parent), form_(form) {
  requiredNumberOfColumnsTextField = new QLineEdit(this);
  textForAddedColumnsTextField = new QLineEdit(this);
  controls()->addRow(qstr(localized("Number of columns:")), requiredNumberOfColumnsTextField);
  controls()->addRow(qstr(localized("Text for added columns:")), textForAddedColumnsTextField);
}

void SetNumberOfColumnsDialog::showForm() {
  requiredNumberOfColumnsTextField->setText(qstr(form_.requiredNumberOfColumns));
  textForAddedColumnsTextField->setText(qstr(form_.textForAddedColumns));
}

// As with joining lines, the number stays text on its way to the form.
void SetNumberOfColumnsDialog::readForm() {
  form_.requiredNumberOfColumns = stdstr(requiredNumberOfColumnsTextField->text());
  form_.textForAddedColumns = stdstr(textForAddedColumnsTextField->text());
}

}  // namespace quarlo
