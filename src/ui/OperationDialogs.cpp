// Making, opening and closing the operation windows.
#include "ui/OperationDialogs.h"

#include "ui/ColumnOperationDialogs.h"
#include "ui/ColumnOrderDialogs.h"
#include "ui/InitialFinalDialogs.h"
#include "ui/LineOperationDialogs.h"

namespace quarlo {

// Makes the operation windows once and files each under its enum value, so opening, closing and
// signals all go by that value. Clicks reach the handlers through lambdas that capture this
// object, which must therefore stay in place while the dialogs can be clicked. The dialogs are
// given the parent widget, and nothing here deletes them.
OperationDialogs::OperationDialogs(OperationWindows& w, const ReformatFormatPopUpItems& formats, QWidget* parent) {
  const auto put = [this](OperationWindow window, OperationDialog* dialog) {
    dialogs_[static_cast<std::size_t>(window)] = dialog;
    QObject::connect(dialog, &OperationDialog::doneClicked, dialog, [this, window] {
      // The handler is looked up at the click, so setHandlers may come after construction; until
      // then a click does nothing, where calling an empty std::function would throw.
      if (done_) done_(window);
    });
    QObject::connect(dialog, &OperationDialog::cancelClicked, dialog, [this, window] {
      if (cancel_) cancel_(window);
    });
  };
  put(OperationWindow::Initial, new InitialOperationDialog(w.initial, parent));
  put(OperationWindow::Final, new FinalOperationDialog(w.final, parent));
  put(OperationWindow::ReplaceCharacter, new ReplaceCharacterDialog(w.replaceCharacter, parent));
  put(OperationWindow::SkipLine, new SkipLineDialog(w.skipLine, parent));
  put(OperationWindow::TrimLine, new TrimLineDialog(w.trimLine, parent));
  put(OperationWindow::ReplaceLine, new ReplaceLineDialog(w.replaceLine, parent));
  put(OperationWindow::JoinLines, new JoinLinesDialog(w.joinLines, parent));
  put(OperationWindow::TrimColumn, new TrimColumnDialog(w.trimColumn, parent));
  put(OperationWindow::ReplaceColumn, new ReplaceColumnDialog(w.replaceColumn, parent));
  put(OperationWindow::ReformatColumn, new ReformatColumnDialog(w.reformatColumn, formats, parent));
  put(OperationWindow::SetNumberOfColumns, new SetNumberOfColumnsDialog(w.setNumberOfColumns, parent));
  put(OperationWindow::RearrangeColumns, new RearrangeColumnsDialog(w.rearrangeColumns, parent));
  put(OperationWindow::JoinColumns, new JoinColumnsDialog(w.joinColumns, parent));
}

void OperationDialogs::setHandlers(Handler done, Handler cancel) {
  done_ = std::move(done);
  cancel_ = std::move(cancel);
}

void OperationDialogs::open(OperationWindow window) {
  OperationDialog* const sheet = dialog(window);
  // The dialog is reused, so its controls are set from the form again before it appears; otherwise
  // they would show what was last left in them.
  sheet->showForm();
  sheet->open();
}

// Hiding does not go through reject, so no Cancel is sent, and the dialog remains for the next
// open.
void OperationDialogs::close(OperationWindow window) { dialog(window)->hide(); }

std::optional<OperationWindow> OperationDialogs::openWindow() const {
  // Slots are tried in enum order and the first visible dialog is the answer; each slot must hold
  // a dialog, as its pointer is followed untested.
  for (std::size_t i = 0; i < dialogs_.size(); ++i) {
    if (dialogs_[i]->isVisible()) return static_cast<OperationWindow>(i);
  }
  return std::nullopt;
}

}  // namespace quarlo
