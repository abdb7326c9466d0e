// Drops on the job editor's lists: reordering input files, a pipeline's operations and the
// Rearrange Columns list, and files dragged in from the desktop.
#include <algorithm>

#include "editor/JobEditor.h"
#include "editor/ListReordering.h"
#include "editor/PreviewPanel.h"
#include "model/Localized.h"

namespace quarlo {

void JobEditor::filesTableViewAcceptDrop(const IndexSet& dragged, std::size_t dropRow) {
  if (dragged.empty()) return;
  const IndexSet placed = moveRows(context_.inputFilesArray, dragged, dropRow);
  view_.reloadFilesTable();
  selectFiles(placed);
}

void JobEditor::filesTableViewAcceptFileDrop(const std::vector<std::string>& paths, std::size_t dropRow) {
  addInputFiles(paths, dropRow, true, false);
}

void JobEditor::operationsTableViewAcceptDrop(const IndexSet& dragged, std::size_t dropRow) {
  if (dragged.empty() || selectedOperations_.empty() || selectedFiles_.count() != 1) return;
  const std::uint64_t index = *selectedFiles_.firstIndex();
  if (!hasPipeline(index)) return;
  std::vector<OperationRecord> pipeline = context_.inputFilesArray[index].operations;
  // The run takes the initial and final operations by position: the first and last rows.
  const bool fixed = dragged.contains(0) || *dragged.lastIndex() >= pipeline.size() - 1;
  if (fixed) {
    view_.showAlertInWindow(localized("Cannot Move Operation"),
                            localized("The initial operation and final operation cannot me moved."));
    return;
  }
  // A drop before the initial or after the final operation lands next to it instead.
  dropRow = std::clamp<std::size_t>(dropRow, 1, pipeline.size() - 1);
  const IndexSet placed = moveRows(pipeline, dragged, dropRow);
  context_.inputFilesArray[index].operations = std::move(pipeline);
  reloadOperationsTable();
  selectedOperations_ = placed;  // the moved rows stay selected where they landed
  view_.selectOperationRows(placed);
  updateUIAfterOperationTableViewSelectionDidChange();
  // The order of the operations is the order they act in: the preview follows it.
  preview_.startPreviewRun();
  preview_.updatePreviewArea();
}

void JobEditor::rearrangeColumnsTableViewAcceptDrop(const IndexSet& dragged, std::size_t dropRow) {
  moveRows(windows_.rearrangeColumns.columns, dragged, dropRow);
}

}  // namespace quarlo
