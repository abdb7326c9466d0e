// The cell sheets of the clipboard data window. Every control is named for assistive
// technology after its visible label.
#include "ui/GridCellDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "editor/OperationLabels.h"
#include "model/Localized.h"
#include "model/OperationCode.h"
#include "ui/DialogWidgets.h"

namespace quarlo {
namespace {

// The label without its closing colon, as a screen reader should say it.
QString spokenName(const std::string& label) {
  QString name = qstr(label);
  // Only one plain colon at the very end is cut: "Trim:" is spoken as "Trim", while a label
  // without a final colon comes through whole.
  if (name.endsWith(':')) name.chop(1);
  return name;
}

// Takes the visible label and the spoken name from the same string, so the two cannot drift apart
// when a label or its translation changes.
void addLabelledRow(QFormLayout* form, const std::string& label, QWidget* field) {
  field->setAccessibleName(spokenName(label));
  form->addRow(qstr(label), field);
}

// The box carries its own text, so the callers add it as a row without a label and its accessible
// name is set here, outside addLabelledRow.
QCheckBox* caseSensitiveCheckbox(QWidget* parent) {
  auto* box = new QCheckBox(qstr(localized("Case-sensitive")), parent);
  box->setAccessibleName(box->text());
  return box;
}

// Copies the texts the buttons have at the time of the call; a button renamed later would keep its
// old spoken name unless this is called again.
void nameButtons(OperationDialog* dialog) {
  dialog->doneButton()->setAccessibleName(dialog->doneButton()->text());
  dialog->cancelButton()->setAccessibleName(dialog->cancelButton()->text());
}

}  // namespace

// Builds the controls only; their values come from showForm. The dialog keeps a reference to
// `form`, which therefore has to outlive every showForm and readForm call.
TrimCellsDialog::TrimCellsDialog(TrimCellsForm& form, QWidget* parent)
    : OperationDialog(qstr(operationTitle(op::TrimCells)), parent), form_(form) {
  trimWhatPopUp = newTaggedPopUp(labelItems(0, 3, stringForTrimType), this);
  textField = new QLineEdit(this);
  trimFromPopUp = newTaggedPopUp(labelItems(0, 2, stringForTrimFromWhere), this);
  caseSensitiveButton = caseSensitiveCheckbox(this);
  addLabelledRow(controls(), localized("Trim:"), trimWhatPopUp);
  addLabelledRow(controls(), localized("Text:"), textField);
  addLabelledRow(controls(), localized("From:"), trimFromPopUp);
  controls()->addRow(caseSensitiveButton);
  nameButtons(this);
}

// Overwrites every control from the form, so edits left over from an earlier showing of the same
// dialog disappear.
void TrimCellsDialog::showForm() {
  selectTag(trimWhatPopUp, form_.trimWhatTag);
  textField->setText(qstr(form_.text));
  selectTag(trimFromPopUp, form_.trimFromTag);
  caseSensitiveButton->setChecked(form_.caseSensitive);
}

// The counterpart of showForm and the only place where this dialog writes to the form: until it is
// called, whatever the user changes stays in the controls. A field added to the form needs a line
// in both methods.
void TrimCellsDialog::readForm() {
  form_.trimWhatTag = selectedTag(trimWhatPopUp);
  form_.text = stdstr(textField->text());
  form_.trimFromTag = selectedTag(trimFromPopUp);
  form_.caseSensitive = caseSensitiveButton->isChecked();
}

// Follows the same pattern as the trim dialog, with a reference to the form and controls that stay
// unfilled until showForm.
ReplaceCellsDialog::ReplaceCellsDialog(ReplaceCellsForm& form, QWidget* parent)
    : OperationDialog(qstr(operationTitle(op::ReplaceCells)), parent), form_(form) {
  typePopUp = newTaggedPopUp(labelItems(0, 1, stringForReplaceType), this);
  whatTextField = new QLineEdit(this);
  withTextField = new QLineEdit(this);
  caseSensitiveButton = caseSensitiveCheckbox(this);
  addLabelledRow(controls(), localized("Replace:"), typePopUp);
  addLabelledRow(controls(), localized("What:"), whatTextField);
  addLabelledRow(controls(), localized("With:"), withTextField);
  controls()->addRow(caseSensitiveButton);
  nameButtons(this);
}

void ReplaceCellsDialog::showForm() {
  selectTag(typePopUp, form_.typeTag);
  whatTextField->setText(qstr(form_.what));
  withTextField->setText(qstr(form_.with));
  caseSensitiveButton->setChecked(form_.caseSensitive);
}

// The texts are stored exactly as typed, with no trimming or checking; an empty field gives an
// empty string.
void ReplaceCellsDialog::readForm() {
  form_.typeTag = selectedTag(typePopUp);
  form_.what = stdstr(whatTextField->text());
  form_.with = stdstr(withTextField->text());
  form_.caseSensitive = caseSensitiveButton->isChecked();
}

FillCellsDialog::FillCellsDialog(FillCellsForm& form, QWidget* parent)
    : OperationDialog(qstr(operationTitle(op::FillCells)), parent), form_(form) {
  typePopUp = newTaggedPopUp(labelItems(0, 1, stringForFillType), this);
  withTextField = new QLineEdit(this);
  addLabelledRow(controls(), localized("Fill with:"), typePopUp);
  addLabelledRow(controls(), localized("Text:"), withTextField);
  // A sequence is typed as its start and step.
  connect(typePopUp, &QComboBox::currentIndexChanged, this, [this] {
    // Runs on each change of the type: tag 1 puts the hint in the field, any other tag clears it.
    // Qt shows a placeholder only while the field is empty, so text already typed is neither
    // hidden nor altered by switching.
    withTextField->setPlaceholderText(selectedTag(typePopUp) == 1 ? qstr(localized("start,step")) : QString());
  });
  nameButtons(this);
}

void FillCellsDialog::showForm() {
  // When this changes the selected type, the handler connected in the constructor updates the hint
  // as well. When the type is already the selected one no signal comes, and the hint set by the
  // last change still fits.
  selectTag(typePopUp, form_.typeTag);
  withTextField->setText(qstr(form_.text));
}

void FillCellsDialog::readForm() {
  form_.typeTag = selectedTag(typePopUp);
  form_.text = stdstr(withTextField->text());
}

CellDetailsDialog::CellDetailsDialog(CellDetailsForm& form, QWidget* parent)
    : OperationDialog(qstr(operationTitle(op::EditCell)), parent), form_(form) {
  textField = new QLineEdit(this);
  textField->setMinimumWidth(320);
  addLabelledRow(controls(), localized("Cell:"), textField);
  nameButtons(this);
}

// Selects the whole text so that typing replaces it. The focus may be requested before the dialog
// is visible; Qt remembers it and applies it once the window is shown and active.
void CellDetailsDialog::showForm() {
  textField->setText(qstr(form_.text));
  textField->selectAll();
  textField->setFocus();
}

void CellDetailsDialog::readForm() { form_.text = stdstr(textField->text()); }

ClipboardPromptDialog::ClipboardPromptDialog(QWidget* parent) : QDialog(parent) {
  // Blocks input to the parent window only, leaving other windows of the program usable.
  setWindowModality(Qt::WindowModal);
  auto* layout = new QVBoxLayout(this);
  messageLabel = new QLabel(this);
  QFont bold = messageLabel->font();
  bold.setBold(true);
  messageLabel->setFont(bold);
  informativeLabel = new QLabel(this);
  informativeLabel->setWordWrap(true);
  textField = new QLineEdit(this);
  textField->setFixedWidth(200);
  layout->addWidget(messageLabel);
  layout->addWidget(informativeLabel);
  layout->addWidget(textField);
  auto* buttons = new QDialogButtonBox(this);
  okButton = buttons->addButton(qstr(localized("OK")), QDialogButtonBox::AcceptRole);
  cancelButton = buttons->addButton(qstr(localized("Cancel")), QDialogButtonBox::RejectRole);
  // Lets Return in the text field press OK.
  okButton->setDefault(true);
  okButton->setAccessibleName(okButton->text());
  cancelButton->setAccessibleName(cancelButton->text());
  layout->addWidget(buttons);
  // The buttons' clicks are only passed on as signals. Nothing connects the button box to accept()
  // or reject(), so pressing a button does not close the dialog by itself.
  connect(okButton, &QPushButton::clicked, this, &ClipboardPromptDialog::okClicked);
  connect(cancelButton, &QPushButton::clicked, this, &ClipboardPromptDialog::cancelClicked);
}

void ClipboardPromptDialog::showPrompt(const ClipboardPrompt& prompt) {
  setWindowTitle(qstr(operationTitle(prompt.code)));
  messageLabel->setText(qstr(prompt.prompt));
  informativeLabel->setText(qstr(prompt.information));
  // A hidden label takes no room in the layout, so a prompt without informative text leaves no gap
  // above the field.
  informativeLabel->setVisible(!prompt.information.empty());
  // The field is named after what it asks for: the informative text when there is one.
  textField->setAccessibleName(qstr(prompt.information.empty() ? prompt.prompt : prompt.information));
  textField->setText(qstr(prompt.initialText));
  textField->selectAll();
  textField->setFocus();
}

std::string ClipboardPromptDialog::text() const { return stdstr(textField->text()); }

// QDialog calls this for Escape and when the window is asked to close. The base version, which
// would hide the dialog, is deliberately not called: the receiver of the signal decides when it
// goes.
void ClipboardPromptDialog::reject() { emit cancelClicked(); }

}  // namespace quarlo
