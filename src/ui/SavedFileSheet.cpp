// The saved-file sheet's widgets.
#include "ui/SavedFileSheet.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "model/Localized.h"
#include "ui/DialogWidgets.h"

namespace quarlo {

// Builds a dialog with two labels and a Close button, and hands each way of dismissing it to one
// callback. The labels start without text and are public, so code outside the class fills them in.
// Button, Escape and window close all arrive at reject.
SavedFileSheet::SavedFileSheet(QWidget* window, std::function<void()> close) : QDialog(window), close_(std::move(close)) {
  setWindowTitle(qstr(localized("Saved File")));
  setWindowModality(Qt::WindowModal);
  auto* layout = new QVBoxLayout(this);
  previousJobFileWindowFilePathLabel = new QLabel(this);
  // Lets the path be selected and copied by mouse or keyboard.
  previousJobFileWindowFilePathLabel->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  previousJobFileWindowFilePathLabel->setAccessibleName(qstr(localized("File Path")));
  previousJobFileWindowDetailsLabel = new QLabel(this);
  previousJobFileWindowDetailsLabel->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  previousJobFileWindowDetailsLabel->setAccessibleName(qstr(localized("Details")));
  layout->addWidget(previousJobFileWindowFilePathLabel);
  layout->addWidget(previousJobFileWindowDetailsLabel);
  auto* buttons = new QDialogButtonBox(this);
  closeButton = buttons->addButton(qstr(localized("Close")), QDialogButtonBox::RejectRole);
  closeButton->setDefault(true);
  closeButton->setAccessibleName(closeButton->text());
  layout->addWidget(buttons);
  connect(closeButton, &QPushButton::clicked, this, &SavedFileSheet::reject);
}

// The base class reject is left out, so the dialog hides only when the callback or other code does
// it.
void SavedFileSheet::reject() { close_(); }

}  // namespace quarlo
