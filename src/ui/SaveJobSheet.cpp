// The Save Job sheet's widgets.
#include "ui/SaveJobSheet.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "model/Localized.h"
#include "ui/DialogWidgets.h"

namespace quarlo {

// Builds the dialog once and turns its two buttons into calls of the callbacks it was given. Save
// passes on the current text of the combo box, even when it is empty, and does not close the
// dialog. Cancel goes through reject, which also leaves closing to the callback.
SaveJobSheet::SaveJobSheet(std::function<void(const std::string&)> save, std::function<void()> cancel)
    : cancel_(std::move(cancel)) {
  setWindowTitle(qstr(localized("Save Job")));
  setWindowModality(Qt::WindowModal);
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  saveJobWindowJobNameComboBox = new QComboBox(this);
  saveJobWindowJobNameComboBox->setEditable(true);
  saveJobWindowJobNameComboBox->setInsertPolicy(QComboBox::NoInsert);
  saveJobWindowJobNameComboBox->setMinimumWidth(320);
  saveJobWindowJobNameComboBox->setAccessibleName(qstr(localized("Job Name")));
  saveJobWindowJobNameComboBox->lineEdit()->setAccessibleName(qstr(localized("Job Name")));
  form->addRow(qstr(localized("Job Name:")), saveJobWindowJobNameComboBox);
  layout->addLayout(form);
  saveJobWindowInfoLabel = new QLabel(this);
  saveJobWindowInfoLabel->setWordWrap(true);
  layout->addWidget(saveJobWindowInfoLabel);
  auto* buttons = new QDialogButtonBox(this);
  saveButton = buttons->addButton(qstr(localized("Save")), QDialogButtonBox::AcceptRole);
  cancelButton = buttons->addButton(qstr(localized("Cancel")), QDialogButtonBox::RejectRole);
  saveButton->setDefault(true);
  saveButton->setAccessibleName(saveButton->text());
  cancelButton->setAccessibleName(cancelButton->text());
  layout->addWidget(buttons);
  connect(saveButton, &QPushButton::clicked, this,
          [this, save = std::move(save)] { save(stdstr(saveJobWindowJobNameComboBox->currentText())); });
  connect(cancelButton, &QPushButton::clicked, this, &SaveJobSheet::reject);
}

void SaveJobSheet::setInfo(const std::string& text, bool red) {
  saveJobWindowInfoLabel->setText(qstr(text));
  saveJobWindowInfoLabel->setAccessibleName(qstr(text));
  QPalette palette = saveJobWindowInfoLabel->palette();
  // The ordinary colour comes from the application's palette, not the label's, which may still
  // hold the red of an earlier message.
  palette.setColor(QPalette::WindowText, red ? QColor(Qt::red) : QApplication::palette().color(QPalette::PlaceholderText));
  saveJobWindowInfoLabel->setPalette(palette);
}

void SaveJobSheet::setJobName(const std::string& name) {
  saveJobWindowJobNameComboBox->clear();
  // An empty name adds no entry, so the drop-down list stays empty too.
  if (!name.empty()) saveJobWindowJobNameComboBox->addItem(qstr(name));
  saveJobWindowJobNameComboBox->setEditText(qstr(name));
}

void SaveJobSheet::openOn(QWidget* window) {
  // Calling setParent without flags would clear the window type and embed the dialog in the window
  // as a plain child. It also hides the widget, so open has to come after it.
  if (parentWidget() != window) setParent(window, windowFlags());
  setWindowModality(Qt::WindowModal);
  open();
  saveJobWindowJobNameComboBox->lineEdit()->selectAll();
  saveJobWindowJobNameComboBox->setFocus();
}

// QDialog::reject is not called, so the sheet stays up until the callback or other code closes it.
void SaveJobSheet::reject() { cancel_(); }

}  // namespace quarlo
