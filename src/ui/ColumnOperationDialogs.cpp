// The Trim, Replace and Reformat Column windows.
#include "ui/ColumnOperationDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "editor/OperationLabels.h"
#include "model/Localized.h"
#include "model/OperationCode.h"
#include "ui/DialogWidgets.h"

namespace quarlo {
namespace {

// Turns the form's items into the pairs that newTaggedPopUp takes, in the same order. The tag
// travels with its title, so choices are matched by tag and not by position.
std::vector<TaggedItem> taggedItems(const std::vector<PopUpItem>& items) {
  std::vector<TaggedItem> tagged;
  for (const PopUpItem& item : items) tagged.emplace_back(item.tag, item.title);
  return tagged;
}

QCheckBox* caseSensitiveCheckbox(QWidget* parent) {
  return new QCheckBox(qstr(localized("Case-sensitive")), parent);
}

}  // namespace

// `columns` has to be the table inside the derived dialog's own form. The selection handler writes
// to it here, and the derived controlsEnabled() then asks that form, so a separate copy would
// leave the answer out of date.
ColumnOperationDialog::ColumnOperationDialog(const QString& title, ColumnTable& columns, QWidget* parent)
    : OperationDialog(title, parent), columns_(columns) {
  columnsTableView = new ColumnListWidget(this);
  columnsTableView->setMinimumHeight(160);
  controlsBox = new QWidget(this);
  // Inserting at 0 and 1 puts the label and the list above whatever the body already holds, while
  // the controls box is appended after it.
  body()->insertWidget(0, new QLabel(qstr(localized("Columns:")), this));
  body()->insertWidget(1, columnsTableView);
  body()->addWidget(controlsBox);
  // The rows are stored before the question is asked, because controlsEnabled() answers from the
  // form and not from the list. Disabling controlsBox also disables the widgets inside it, so
  // derived dialogs must create their controls as its children.
  connect(columnsTableView, &QListWidget::itemSelectionChanged, this, [this] {
    columns_.selectedRows = columnsTableView->selectedRows();
    controlsBox->setEnabled(controlsEnabled());
  });
}

// Fills the list and then sets the box itself, so the box is right even if filling the list
// reports no change of selection.
void ColumnOperationDialog::showColumns(bool enabled) {
  columnsTableView->showColumns(columns_.rows, columns_.selectedRows);
  controlsBox->setEnabled(enabled);
}

// Passing form.columns to the base makes the list's handler and form_ work on the same table. The
// form is kept by reference and must outlive the dialog.
TrimColumnDialog::TrimColumnDialog(TrimColumnForm& form, QWidget* parent)
    : ColumnOperationDialog(qstr(operationTitle(op::TrimColumn)), form.columns, parent), form_(form) {
  auto* layout = new QFormLayout(controlsBox);
  layout->setContentsMargins(0, 0, 0, 0);
  trimWhatPopUp = newTaggedPopUp(labelItems(0, 3, stringForTrimType), controlsBox);
  trimFromPopUp = newTaggedPopUp(labelItems(0, 2, stringForTrimFromWhere), controlsBox);
  textField = new QLineEdit(controlsBox);
  caseSensitiveButton = caseSensitiveCheckbox(controlsBox);
  layout->addRow(qstr(localized("Trim:")), trimWhatPopUp);
  layout->addRow(qstr(localized("Text:")), textField);
  layout->addRow(qstr(localized("From:")), trimFromPopUp);
  layout->addRow(caseSensitiveButton);
}

void TrimColumnDialog::showForm() {
  caseSensitiveButton->setChecked(form_.caseSensitive);
  selectTag(trimWhatPopUp, form_.trimWhatTag);
  selectTag(trimFromPopUp, form_.trimFromTag);
  textField->setText(qstr(form_.text));
  // Whether the controls are enabled is taken from the form, which already holds the selection
  // that the list is about to show.
  showColumns(form_.controlsEnabled());
}

// Reads the controls even while their box is disabled, so the form keeps the settings when no
// column is chosen.
void TrimColumnDialog::readForm() {
  form_.caseSensitive = caseSensitiveButton->isChecked();
  form_.trimWhatTag = selectedTag(trimWhatPopUp);
  form_.trimFromTag = selectedTag(trimFromPopUp);
  form_.text = stdstr(textField->text());
  // The selection handler has already stored these rows at its last signal; reading them again
  // makes the form match the list in any case.
  form_.columns.selectedRows = columnsTableView->selectedRows();
}

// Built like the Trim window: the base shares form.columns, and the controls live in controlsBox
// so that they are enabled and disabled together.
ReplaceColumnDialog::ReplaceColumnDialog(ReplaceColumnForm& form, QWidget* parent)
    : ColumnOperationDialog(qstr(operationTitle(op::ReplaceColumn)), form.columns, parent), form_(form) {
  auto* layout = new QFormLayout(controlsBox);
  layout->setContentsMargins(0, 0, 0, 0);
  typePopUp = newTaggedPopUp(labelItems(0, 1, stringForReplaceType), controlsBox);
  whatTextField = new QLineEdit(controlsBox);
  withTextField = new QLineEdit(controlsBox);
  caseSensitiveButton = caseSensitiveCheckbox(controlsBox);
  layout->addRow(qstr(localized("Replace:")), typePopUp);
  layout->addRow(qstr(localized("What:")), whatTextField);
  layout->addRow(qstr(localized("With:")), withTextField);
  layout->addRow(caseSensitiveButton);
}

// Fills the controls before the list. The list comes last, along with the enabled state of the box
// around them.
void ReplaceColumnDialog::showForm() {
  caseSensitiveButton->setChecked(form_.caseSensitive);
  selectTag(typePopUp, form_.typeTag);
  whatTextField->setText(qstr(form_.what));
  withTextField->setText(qstr(form_.with));
  showColumns(form_.controlsEnabled());
}

// Both texts are taken exactly as typed, with no check here; an empty field gives an empty string.
void ReplaceColumnDialog::readForm() {
  form_.caseSensitive = caseSensitiveButton->isChecked();
  form_.typeTag = selectedTag(typePopUp);
  form_.what = stdstr(whatTextField->text());
  form_.with = stdstr(withTextField->text());
  form_.columns.selectedRows = columnsTableView->selectedRows();
}

// `formats` is used only while the pop-ups are being filled and is not kept, unlike `form`, which
// must outlive the dialog.
ReformatColumnDialog::ReformatColumnDialog(ReformatColumnForm& form, const ReformatFormatPopUpItems& formats,
                                           QWidget* parent)
    : ColumnOperationDialog(qstr(operationTitle(op::ReformatColumn)), form.columns, parent), form_(form) {
  auto* layout = new QFormLayout(controlsBox);
  layout->setContentsMargins(0, 0, 0, 0);
  // These tags are what the form receives in reformatAsTag and reformatAsChanged(), so changing a
  // number here changes the meaning of the choice there. The order of the entries can change
  // freely.
  reformatAsPopUp = newTaggedPopUp({{1, localized("Date")},
                                    {2, localized("Time")},
                                    {3, localized("Date and Time")},
                                    {4, localized("Integer")},
                                    {5, localized("Number")}},
                                   controlsBox);
  withFormatLabel = new QLabel(qstr(localized("With format:")), controlsBox);
  datePopUp = newTaggedPopUp(taggedItems(formats.date), controlsBox);
  timePopUp = newTaggedPopUp(taggedItems(formats.time), controlsBox);
  // The two pop-ups for a date with a time sit in one widget, so a single setVisible shows or
  // hides the pair.
  formatDateTimeView = new QWidget(controlsBox);
  auto* dateTime = new QHBoxLayout(formatDateTimeView);
  dateTime->setContentsMargins(0, 0, 0, 0);
  formatDateTimeDatePopUp = newTaggedPopUp(taggedItems(formats.dateTimeDate), formatDateTimeView);
  formatDateTimeTimePopUp = newTaggedPopUp(taggedItems(formats.dateTimeTime), formatDateTimeView);
  dateTime->addWidget(formatDateTimeDatePopUp);
  dateTime->addWidget(formatDateTimeTimePopUp);
  numberView = new QWidget(controlsBox);
  auto* number = new QHBoxLayout(numberView);
  number->setContentsMargins(0, 0, 0, 0);
  digitsToTheRightField = new QLineEdit(numberView);
  number->addWidget(digitsToTheRightField);
  number->addWidget(new QLabel(qstr(localized("digits to the right of the decimal point")), numberView));
  // The alternative format controls share the one row beside the label. A hidden widget takes no
  // space in a layout, so the visible ones move up into its place.
  auto* formatFields = new QWidget(controlsBox);
  auto* formatLayout = new QVBoxLayout(formatFields);
  formatLayout->setContentsMargins(0, 0, 0, 0);
  // The casts give the braced list a single element type; with combo boxes and plain widgets
  // mixed, the compiler could not deduce one.
  for (QWidget* field : {static_cast<QWidget*>(datePopUp), static_cast<QWidget*>(timePopUp), formatDateTimeView, numberView}) {
    formatLayout->addWidget(field);
  }
  useInvalidStringButton = new QCheckBox(qstr(localized("Replace values that cannot be read with:")), controlsBox);
  invalidStringField = new QLineEdit(controlsBox);
  layout->addRow(qstr(localized("Reformat as:")), reformatAsPopUp);
  layout->addRow(withFormatLabel, formatFields);
  layout->addRow(useInvalidStringButton);
  // The empty label puts the field in the form's field column, under the check box it belongs to.
  layout->addRow(QString(), invalidStringField);
  // Connected after the pop-up is filled, so adding the entries does not reach the form. The form
  // first works out which controls belong to the new kind, and showVisibleControls() then applies
  // that.
  connect(reformatAsPopUp, &QComboBox::currentIndexChanged, this, [this] {
    form_.reformatAsChanged(selectedTag(reformatAsPopUp));
    showVisibleControls();
  });
}

// Applies the form's flags and decides nothing itself, so a new rule about what is visible belongs
// in the form.
void ReformatColumnDialog::showVisibleControls() {
  withFormatLabel->setVisible(form_.visible.formatLabel);
  datePopUp->setVisible(form_.visible.datePopUp);
  timePopUp->setVisible(form_.visible.timePopUp);
  formatDateTimeView->setVisible(form_.visible.dateTimeView);
  numberView->setVisible(form_.visible.numberView);
}

void ReformatColumnDialog::showForm() {
  useInvalidStringButton->setChecked(form_.useInvalidString);
  selectTag(reformatAsPopUp, form_.reformatAsTag);
  selectTag(datePopUp, form_.dateTag);
  selectTag(timePopUp, form_.timeTag);
  selectTag(formatDateTimeDatePopUp, form_.dateTimeDateTag);
  selectTag(formatDateTimeTimePopUp, form_.dateTimeTimeTag);
  digitsToTheRightField->setText(qstr(form_.digitsToTheRight));
  invalidStringField->setText(qstr(form_.invalidString));
  // Needed although the pop-up's handler calls it too: selecting the kind that is already current
  // emits no signal, and the controls would keep their earlier visibility.
  showVisibleControls();
  showColumns(form_.controlsEnabled());
}

// Reads the hidden format controls as well, so a date format chosen before switching to Number is
// still in the form afterwards. The digits are passed on as text, without being parsed here.
void ReformatColumnDialog::readForm() {
  form_.useInvalidString = useInvalidStringButton->isChecked();
  form_.reformatAsTag = selectedTag(reformatAsPopUp);
  form_.dateTag = selectedTag(datePopUp);
  form_.timeTag = selectedTag(timePopUp);
  form_.dateTimeDateTag = selectedTag(formatDateTimeDatePopUp);
  form_.dateTimeTimeTag = selectedTag(formatDateTimeTimePopUp);
  form_.digitsToTheRight = stdstr(digitsToTheRightField->text());
  form_.invalidString = stdstr(invalidStringField->text());
  form_.columns.selectedRows = columnsTableView->selectedRows();
}

}  // namespace quarlo
