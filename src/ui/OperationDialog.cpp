// The shared frame of the operation windows.
#include "ui/OperationDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "model/Localized.h"
#include "ui/DialogWidgets.h"

namespace quarlo {

// Builds a form area above a row of Done and Cancel buttons, and turns clicks on them into signals
// without closing the dialog.
OperationDialog::OperationDialog(const QString& title, QWidget* parent) : QDialog(parent) {
  setWindowTitle(title);
  setWindowModality(Qt::WindowModal);
  auto* outer = new QVBoxLayout(this);
  body_ = new QVBoxLayout;
  form_ = new QFormLayout;
  form_->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  body_->addLayout(form_);
  outer->addLayout(body_);
  auto* buttons = new QDialogButtonBox(this);
  done_ = buttons->addButton(qstr(localized("Done")), QDialogButtonBox::AcceptRole);
  cancel_ = buttons->addButton(qstr(localized("Cancel")), QDialogButtonBox::RejectRole);
  done_->setDefault(true);
  outer->addWidget(buttons);
  connect(done_, &QPushButton::clicked, this, [this] {
    // The form is filled before the signal, so a handler that reads it gets the current controls.
    readForm();
    emit doneClicked();
  });
  connect(cancel_, &QPushButton::clicked, this, &OperationDialog::cancelClicked);
}

// QDialog's own reject would hide the window; leaving that call out keeps it up until it is closed
// from outside.
void OperationDialog::reject() { emit cancelClicked(); }

}  // namespace quarlo
