// Making the cell sheets and routing their buttons. The sheets belong to the window as Qt
// children, but their buttons call this object, so it deletes any that outlive it.
#include "ui/GridCellSheets.h"

#include <QPushButton>

namespace quarlo {

GridCellSheets::GridCellSheets(ClipboardWorkspace& workspace, ClipboardCommands& commands, UserDefaults& defaults,
                               QWidget* window)
    : windows_(workspace, commands, defaults, *this),
      trim_(new TrimCellsDialog(windows_.trim, window)),
      replace_(new ReplaceCellsDialog(windows_.replace, window)),
      fill_(new FillCellsDialog(windows_.fill, window)),
      cellDetails_(new CellDetailsDialog(windows_.cellDetails, window)),
      prompt_(new ClipboardPromptDialog(window)) {
  GridCellWindows* const w = &windows_;
  QObject::connect(trim_, &OperationDialog::doneClicked, trim_, [w] { w->clipboardDataTrimWindowDoneButtonPressed(); });
  QObject::connect(trim_, &OperationDialog::cancelClicked, trim_,
                   [w] { w->clipboardDataTrimWindowCancelButtonPressed(); });
  QObject::connect(replace_, &OperationDialog::doneClicked, replace_,
                   [w] { w->clipboardDataReplaceWindowDoneButtonPressed(); });
  QObject::connect(replace_, &OperationDialog::cancelClicked, replace_,
                   [w] { w->clipboardDataReplaceWindowCancelButtonPressed(); });
  QObject::connect(fill_, &OperationDialog::doneClicked, fill_, [w] { w->clipboardDataFillWindowDoneButtonPressed(); });
  QObject::connect(fill_, &OperationDialog::cancelClicked, fill_,
                   [w] { w->clipboardDataFillWindowCancelButtonPressed(); });
  QObject::connect(cellDetails_, &OperationDialog::doneClicked, cellDetails_,
                   [w] { w->cellDetailsWindowDoneButtonClicked(); });
  QObject::connect(cellDetails_, &OperationDialog::cancelClicked, cellDetails_,
                   [w] { w->cellDetailsWindowCancelButtonClicked(); });
  ClipboardPromptDialog* const prompt = prompt_;
  QObject::connect(prompt_, &ClipboardPromptDialog::okClicked, prompt_,
                   [w, prompt] { w->promptOKButtonPressed(prompt->text()); });
  QObject::connect(prompt_, &ClipboardPromptDialog::cancelClicked, prompt_, [w] { w->promptCancelButtonPressed(); });
}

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
    static_cast<OperationDialog*>(dialog(window))->showForm();
  }
  dialog(window)->open();
}

void GridCellSheets::closeSheet(GridCellWindow window) { dialog(window)->hide(); }

}  // namespace quarlo
