// Making the cell sheets and routing their buttons. The sheets belong to the window as Qt
// children, but their buttons call this object, so it deletes any that outlive it.
#include "ui/GridCellSheets.h"

#include <QPushButton>

namespace quarlo {

// windows_ is declared before the sheets and so is built first; the dialogs bind references to the
// forms inside it.
GridCellSheets::GridCellSheets(ClipboardWorkspace& workspace, ClipboardCommands& commands, UserDefaults& defaults,
                               QWidget* window)
    : windows_(workspace, commands, defaults, *this),
      trim_(new TrimCellsDialog(windows_.trim, window)),
      replace_(new ReplaceCellsDialog(windows_.replace, window)),
      fill_(new FillCellsDialog(windows_.fill, window)),
      cellDetails_(new CellDetailsDialog(windows_.cellDetails, window)),
      prompt_(new ClipboardPromptDialog(window)) {
  GridCellWindows* const w = &windows_;
  // Connects a sheet's signal to a controller method by way of run(). The sheet is also the
  // context object, so the connection ends with it.
  const auto on = [this](auto* sheet, auto signal, void (GridCellWindows::*handler)()) {
    QObject::connect(sheet, signal, sheet, [this, handler] { run([this, handler] { (windows_.*handler)(); }); });
  };
  on(trim_.data(), &OperationDialog::doneClicked, &GridCellWindows::clipboardDataTrimWindowDoneButtonPressed);
  on(trim_.data(), &OperationDialog::cancelClicked, &GridCellWindows::clipboardDataTrimWindowCancelButtonPressed);
  on(replace_.data(), &OperationDialog::doneClicked, &GridCellWindows::clipboardDataReplaceWindowDoneButtonPressed);
  on(replace_.data(), &OperationDialog::cancelClicked, &GridCellWindows::clipboardDataReplaceWindowCancelButtonPressed);
  on(fill_.data(), &OperationDialog::doneClicked, &GridCellWindows::clipboardDataFillWindowDoneButtonPressed);
  on(fill_.data(), &OperationDialog::cancelClicked, &GridCellWindows::clipboardDataFillWindowCancelButtonPressed);
  on(cellDetails_.data(), &OperationDialog::doneClicked, &GridCellWindows::cellDetailsWindowDoneButtonClicked);
  on(cellDetails_.data(), &OperationDialog::cancelClicked, &GridCellWindows::cellDetailsWindowCancelButtonClicked);
  on(prompt_.data(), &ClipboardPromptDialog::cancelClicked, &GridCellWindows::promptCancelButtonPressed);
  // OK is wired separately because its handler takes the text. The command refers to the local
  // `text`, so a runner has to call it before returning, not store it for later.
  QObject::connect(prompt_, &ClipboardPromptDialog::okClicked, prompt_, [this, w] {
    const std::string text = prompt_->text();
    run([w, &text] { w->promptOKButtonPressed(text); });
  });
}

// The runner is looked up at each press, so one set after construction applies to the sheets
// already wired.
void GridCellSheets::run(const std::function<void()>& command) const {
  if (runner_) {
    runner_(command);
  } else {
    command();
  }
}

// A sheet already deleted with its window has a null QPointer, and deleting null does nothing. The
// remaining ones go here, while windows_ and its forms still exist.
GridCellSheets::~GridCellSheets() {
  delete trim_.data();
  delete replace_.data();
  delete fill_.data();
  delete cellDetails_.data();
  delete prompt_.data();
}

QDialog* GridCellSheets::dialog(GridCellWindow window) const {
  switch (window) {
    case GridCellWindow::kTrim: return trim_;
    case GridCellWindow::kReplace: return replace_;
    case GridCellWindow::kFill: return fill_;
    case GridCellWindow::kCellDetails: return cellDetails_;
    case GridCellWindow::kPrompt: return prompt_;
  }
  return nullptr;
}

void GridCellSheets::showSheet(GridCellWindow window) {
  if (window == GridCellWindow::kPrompt) {
    if (windows_.prompt()) prompt_->showPrompt(*windows_.prompt());
  } else {
    // The cast holds because the prompt, the one sheet not derived from OperationDialog, was
    // handled above.
    static_cast<OperationDialog*>(dialog(window))->showForm();
  }
  // open() returns at once; the user's answer arrives later through the signals.
  dialog(window)->open();
}

// Hides instead of closing, since close() would reach the prompt's reject() and report a Cancel.
// The sheet is kept for its next showing.
void GridCellSheets::closeSheet(GridCellWindow window) { dialog(window)->hide(); }

}  // namespace quarlo
