// The pipeline rules of the job editor: which records an add, an edit or a delete touches
// with one or several input files selected, where a new operation goes (directly before the
// final operation), and that the initial and final operations are never deleted. Adding is
// never refused: pipelines with two operations of a single-use kind are refused by Run.
#include <algorithm>

#include "editor/JobEditor.h"
#include "editor/OperationStatusTexts.h"
#include "editor/PreviewPanel.h"
#include "model/Localized.h"

namespace quarlo {

// Choosing a menu item only opens the operation's window. No record joins a pipeline until Done is
// clicked, and when prepareToAdd returns no window nothing opens.
void JobEditor::addOperationMenuItemClicked(std::int64_t code) {
  const std::optional<OperationWindow> window = windows_.prepareToAdd(code, singleSelectedFile());
  if (window) view_.openOperationSheet(*window);
}

void JobEditor::showOperationWindow() {
  // A window edits one record, so zero or several selected rows end here. The check also
  // guarantees that firstIndex has a value to dereference on the next line.
  if (selectedOperations_.count() != 1) return;
  const std::uint64_t row = *selectedOperations_.firstIndex();
  const OperationRecord* target = nullptr;
  const InputFileRecord* file = singleSelectedFile();
  // With one file selected the row counts into that file's own pipeline; with several it counts
  // into multiFileOperationsArray_. A single file with fewer than two operations matches neither
  // branch, because the second needs two selected files, so target stays null and no window opens.
  if (file && file->operations.size() >= 2) {
    if (row < file->operations.size()) target = &file->operations[row];
  } else if (selectedFiles_.count() >= 2) {
    if (row < multiFileOperationsArray_.size()) target = &multiFileOperationsArray_[row];
  }
  if (!target) return;
  const std::optional<OperationWindow> window = windows_.prepareToEdit(*target, file);
  if (window) view_.openOperationSheet(*window);
}

// A non-zero tag means the window was opened to add, and the tag is the new operation's code; zero
// means the selected row is being edited. The refusal check comes before any pipeline is touched,
// so a refused window leaves the records as they were. If no branch applies, for example for one
// file without a pipeline, the window just closes.
void JobEditor::operationsWindowDoneButtonClicked(OperationWindow window) {
  // What a run could not use is refused here, with the window left open holding what the
  // user typed so it can be corrected.
  if (const auto refusal = windows_.doneRefusal(window)) {
    view_.showAlertInWindow(refusal->first, refusal->second);
    return;
  }
  const std::int64_t tag = windows_.doneButtonTag(window);
  const std::uint64_t fileCount = selectedFiles_.count();
  if (fileCount == 1 && hasPipeline(*selectedFiles_.firstIndex())) {
    const std::uint64_t index = *selectedFiles_.firstIndex();
    if (tag != 0) {
      addOperation(tag, static_cast<std::int64_t>(index));
      reloadOperationsTable();
      showStatus(operationStatusText(tag, 1, true));
    } else if (selectedOperations_.count() == 1) {
      std::vector<OperationRecord>& pipeline = context_.inputFilesArray[index].operations;
      const std::uint64_t row = *selectedOperations_.firstIndex();
      // The selected row is checked against the current pipeline before it is used as an index. A
      // row past the end changes nothing, and the window still closes below.
      if (row < pipeline.size()) {
        OperationRecord edited = pipeline[row];
        windows_.readIntoEdited(edited);
        pipeline[row] = edited;
        preview_.startPreviewRun();
        // The final operation's description follows the initial operation's splits.
        view_.reloadOperationsRows(IndexSet{row, pipeline.size() - 1});
        showStatus(operationStatusText(edited.code(), 1, false));
      }
    }
  } else if (fileCount >= 2) {
    if (tag != 0) {
      for (std::uint64_t index : selectedFiles_.indexes()) addOperation(tag, static_cast<std::int64_t>(index));
      reloadOperationsTable();
      showStatus(operationStatusText(tag, static_cast<std::int64_t>(fileCount), true));
    } else if (selectedOperations_.count() == 1) {
      const std::uint64_t row = *selectedOperations_.firstIndex();
      std::optional<std::int64_t> editedCode;
      // The shared list is edited first and supplies the code for the status text. It is passed
      // over when it holds fewer than two records or the row lies beyond it.
      if (multiFileOperationsArray_.size() >= 2 && row < multiFileOperationsArray_.size()) {
        OperationRecord edited = multiFileOperationsArray_[row];
        updateOperationDictionaryOfOneOfSeveralFiles(edited, windows_.initial, windows_.final);
        multiFileOperationsArray_[row] = edited;
        editedCode = edited.code();
      }
      // Only rows 0 and 1 of the shared list reach the files' own pipelines: row 0 edits each
      // file's first operation and row 1 its last. For a file with five operations, shared row 1
      // therefore changes index 4, not index 1. Higher rows change the shared list alone.
      if (row <= 1) {
        for (std::uint64_t index : selectedFiles_.indexes()) {
          if (!hasPipeline(index)) continue;
          std::vector<OperationRecord>& pipeline = context_.inputFilesArray[index].operations;
          OperationRecord& target = row == 0 ? pipeline.front() : pipeline.back();
          OperationRecord edited = target;
          updateOperationDictionaryOfOneOfSeveralFiles(edited, windows_.initial, windows_.final);
          target = edited;
          // The first file edited supplies the code when the shared list had no usable row, so the
          // status line can still name the operation.
          if (!editedCode) editedCode = edited.code();
        }
      }
      reloadOperationsTable();
      if (editedCode) showStatus(operationStatusText(*editedCode, static_cast<std::int64_t>(fileCount), false));
    } else {
      reloadOperationsTable();
    }
  }
  view_.closeOperationSheet(window);
  preview_.updatePreviewArea();
}

void JobEditor::operationsWindowCancelButtonClicked(OperationWindow window) { view_.closeOperationSheet(window); }

// The new record goes in at size - 1, which pushes the last record back by one: three operations
// become four, with the new one at index 2 and the old last one at index 3. An empty pipeline
// takes it at index 0, since size - 1 would wrap around. A negative or too large index is ignored.
// Each call starts a preview run, but callers reload the table and set the status themselves.
void JobEditor::addOperation(std::int64_t code, std::int64_t index) {
  if (index < 0 || static_cast<std::uint64_t>(index) >= context_.inputFilesArray.size()) return;
  std::vector<OperationRecord> pipeline = context_.inputFilesArray[static_cast<std::size_t>(index)].operations;
  const std::size_t at = pipeline.empty() ? 0 : pipeline.size() - 1;
  pipeline.insert(pipeline.begin() + static_cast<std::ptrdiff_t>(at), windows_.newRecord(code));
  context_.inputFilesArray[static_cast<std::size_t>(index)].operations = std::move(pipeline);
  preview_.startPreviewRun();
}

// Deletion is all or nothing: one initial or final operation among the selected rows keeps every
// selected row in place and shows the alert. It works on exactly one selected file.
void JobEditor::deleteOperationButtonClicked() {
  if (selectedFiles_.count() != 1 || selectedOperations_.empty()) return;
  const std::uint64_t index = *selectedFiles_.firstIndex();
  if (!hasPipeline(index)) return;
  std::vector<OperationRecord>& pipeline = context_.inputFilesArray[index].operations;
  // Checking the highest selected row covers all lower ones, so the indexing into the pipeline
  // below stays in range.
  if (*selectedOperations_.lastIndex() >= pipeline.size()) return;
  bool required = false;
  selectedOperations_.forEachIndex([&](std::uint64_t row) {
    const std::int64_t code = pipeline[row].code();
    // The flag is overwritten for each row, so the walk must end at the first required operation,
    // which the false result asks for. Otherwise a later ordinary row would reset it.
    required = code == op::Initial || code == op::Final;
    return !required;
  });
  if (required) {
    view_.showAlertInWindow(localized("Cannot Delete Operation"),
                            localized("An initial operation and a final operation are required for each input file."));
    return;
  }
  // Counted before the table reload, so the status text does not depend on what the reload does to
  // the selection.
  const std::uint64_t deleted = selectedOperations_.count();
  std::vector<OperationRecord> kept;
  // The kept rows go into a new vector, so the selected indexes stay valid throughout. Deleting
  // rows 1 and 3 of five keeps rows 0, 2 and 4 in that order.
  for (std::size_t row = 0; row < pipeline.size(); ++row)
    if (!selectedOperations_.contains(row)) kept.push_back(std::move(pipeline[row]));
  pipeline = std::move(kept);
  reloadOperationsTable();
  preview_.startPreviewRun();
  preview_.updatePreviewArea();
  showStatus(operationsDeletedStatusText(static_cast<std::int64_t>(deleted), 1));
}

// Each selected file gets its own copy of the list, replacing its whole pipeline, so a later edit
// in one file does not reach the others.
void JobEditor::restoreOperations(const std::vector<OperationRecord>& operations) {
  for (std::uint64_t index : selectedFiles_.indexes()) {
    if (index < context_.inputFilesArray.size()) context_.inputFilesArray[index].operations = operations;
  }
  // The operations table, the shared list of several selected files and the preview all
  // follow the new pipelines.
  updateRightSide();
}

void JobEditor::operationsTableSelectionDidChange(const IndexSet& rows) {
  selectedOperations_ = rows;
  updateUIAfterOperationTableViewSelectionDidChange();
}

// The button is enabled for any non-empty selection, even one holding the initial or final
// operation; deleteOperationButtonClicked is what refuses those.
void JobEditor::updateUIAfterOperationTableViewSelectionDidChange() {
  view_.setDeleteOperationButtonEnabled(!selectedOperations_.empty());
}

}  // namespace quarlo
