// The job editor of the main window: the input files list (inputFilesArray with the set of
// its paths, the file selection, adding, scanning, removing and remembering files) and the
// pipeline rules (adding, editing and deleting operations of one or all selected files,
// with the shared list multiFileOperationsArray while several are selected).
//
// The records live in the PrepContext the controller owns, because a job run reads them
// too; all editing happens on the owning thread. Every pipeline keeps an initial operation
// first and a final operation last: nothing here removes or moves them.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "editor/MainWindowView.h"
#include "editor/OperationWindows.h"
#include "engine/PrepContext.h"
#include "model/IndexSet.h"
#include "model/OperationCode.h"
#include "model/UserDefaults.h"

namespace quarlo {

class PreviewPanel;

class JobEditor {
 public:
  /// `preview` is only stored here; it may still be under construction.
  JobEditor(PrepContext& context, MainWindowView& view, UserDefaults& defaults, PreviewPanel& preview);
  /// Stops the access to the remembered files that were restored at launch.
  ~JobEditor();
  JobEditor(const JobEditor&) = delete;
  JobEditor& operator=(const JobEditor&) = delete;

  // State read by the tables and the other parts of the controller.
  const std::vector<InputFileRecord>& inputFilesArray() const { return context_.inputFilesArray; }
  const std::set<std::string>& inputFilesSet() const { return inputFilesSet_; }
  const std::vector<OperationRecord>& multiFileOperationsArray() const { return multiFileOperationsArray_; }
  const IndexSet& selectedFileIndexes() const { return selectedFiles_; }
  const IndexSet& selectedOperationRows() const { return selectedOperations_; }
  bool startedFromAppIcon() const { return startedFromAppIcon_; }
  OperationWindows& operationWindows() { return windows_; }
  /// The selected input file when exactly one valid row is selected, else null.
  const InputFileRecord* singleSelectedFile() const;

  /// The text of row `row` of the input files table: the file's last path component, or a
  /// single space for a record without a path.
  std::string filesTableText(std::size_t row) const;
  /// The records the operations table lists: the selected file's pipeline, the shared list
  /// while several files are selected, none otherwise.
  const std::vector<OperationRecord>& operationsTableRecords() const;

  // Input files (adding, removing, remembering).
  /// Adds each path not yet listed: scans it, builds its record with the remembered pipeline
  /// (`restoreOperations`) or the default one, and inserts the new records as one block at
  /// `row` (clamped to the list); with `selectNewRows` exactly the new rows become the selection.
  void addInputFiles(const std::vector<std::string>& paths, std::size_t row, bool selectNewRows,
                     bool restoreOperations);
  /// The Add Input File open panel; chosen files go to the end of the list, selected.
  void addInputFileMenuItemClicked();
  /// Files handed over by the desktop, which here means on the command line at launch, after
  /// the remembered files are back: added after them and selected.
  void application(const std::vector<std::string>& openFiles);
  void removeSelectedInputFilesMenuItemClicked();
  /// At termination: remembers the listed files with their pipelines, then `waitingFiles`
  /// (handed over during a run that did not end) that are not listed, so that the next
  /// launch adds them.
  void storeLastOpenedFiles(const std::vector<std::string>& waitingFiles = {});
  void loadLastOpenedFiles();
  /// At launch, after loadLastOpenedFiles: selects the row LastSelectedFileIndex names when
  /// it exists, else shows the help box.
  void restoreLastSelectedFileIndex();
  /// At termination: stores the selected row as LastSelectedFileIndex when exactly one is
  /// selected, else removes it.
  void storeLastSelectedFileIndex();
  void showInFinderButtonPressed();
  void filesTableViewDoubleClickOnRow();
  /// The user changed the selection of the input files table.
  void filesTableSelectionDidChange(const IndexSet& rows);
  /// Selects exactly `rows` in the table and follows the change as the user's would be.
  void selectFiles(const IndexSet& rows);
  void updateRightSide();

  // Pipeline editing.
  void addOperationReplaceCharacterMenuItemClicked() { addOperationMenuItemClicked(op::ReplaceCharacter); }
  void addLineOperationSkipMenuItemClicked() { addOperationMenuItemClicked(op::SkipLine); }
  void addLineOperationTrimMenuItemClicked() { addOperationMenuItemClicked(op::TrimLine); }
  void addLineOperationReplaceMenuItemClicked() { addOperationMenuItemClicked(op::ReplaceLine); }
  void addOperationJoinLinesMenuItemClicked() { addOperationMenuItemClicked(op::JoinLines); }
  void addColumnOperationTrimMenuItemClicked() { addOperationMenuItemClicked(op::TrimColumn); }
  void addColumnOperationReplaceMenuItemClicked() { addOperationMenuItemClicked(op::ReplaceColumn); }
  void addColumnOperationReformatMenuItemClicked() { addOperationMenuItemClicked(op::ReformatColumn); }
  void addOperationSetInitialNumberOfColumnsMenuItemClicked() {
    showAddSetNumberOfColumnsWindow(op::SetInitialNumberOfColumns);
  }
  void addOperationSetFinalNumberOfColumnsMenuItemClicked() {
    showAddSetNumberOfColumnsWindow(op::SetFinalNumberOfColumns);
  }
  void addOperationRearrangeColumnsMenuItemClicked() { addOperationMenuItemClicked(op::RearrangeColumns); }
  void addOperationJoinColumnsMenuItemClicked() { addOperationMenuItemClicked(op::JoinColumns); }
  void showAddSetNumberOfColumnsWindow(std::int64_t code) { addOperationMenuItemClicked(code); }
  /// Prepares the window of `code` for adding and opens it as a sheet.
  void addOperationMenuItemClicked(std::int64_t code);

  /// Opens the window of the one selected operation row to edit it.
  void showOperationWindow();
  void operationsTableViewDoubleClickOnRow() { showOperationWindow(); }
  /// Done of an operation window: adds or edits for the selected files, as its tag says.
  void operationsWindowDoneButtonClicked(OperationWindow window);
  void operationsWindowCancelButtonClicked(OperationWindow window);
  /// Inserts a record of `code` read from its window directly before the final operation
  /// of input file `index`; nothing for an index outside the list.
  void addOperation(std::int64_t code, std::int64_t index);
  void deleteOperationButtonClicked();
  /// Gives every selected input file its own copy of `operations` as its pipeline (a saved
  /// job's records), then shows and previews the selection again.
  void restoreOperations(const std::vector<OperationRecord>& operations);
  /// The user changed the selection of the operations table.
  void operationsTableSelectionDidChange(const IndexSet& rows);
  void updateUIAfterOperationTableViewSelectionDidChange();

  // Drops (the dragged rows are the indexes the drag carried; a drop row counts before which
  // row the rows go, from 0 to the row count).
  /// Input files dragged within the list: moved with their pipelines and selected.
  void filesTableViewAcceptDrop(const IndexSet& dragged, std::size_t dropRow);
  /// Files dragged in from the desktop: added before `dropRow` and selected.
  void filesTableViewAcceptFileDrop(const std::vector<std::string>& paths, std::size_t dropRow);
  /// Operations dragged within the one selected file's pipeline. The initial and final
  /// operations never move, and nothing lands before the initial or after the final one.
  void operationsTableViewAcceptDrop(const IndexSet& dragged, std::size_t dropRow);
  /// Columns dragged within the Rearrange Columns list: the new order Done stores.
  void rearrangeColumnsTableViewAcceptDrop(const IndexSet& dragged, std::size_t dropRow);

 private:
  void reloadOperationsTable();
  void showStatus(const std::string& text);
  /// Whether input file `index` exists and its pipeline holds at least two records.
  bool hasPipeline(std::uint64_t index) const;

  PrepContext& context_;
  MainWindowView& view_;
  UserDefaults& defaults_;
  PreviewPanel& preview_;
  std::set<std::string> inputFilesSet_;                 // FilePath of every listed record
  std::vector<OperationRecord> multiFileOperationsArray_;  // first and last record of the first selected file
  IndexSet selectedFiles_;                              // rows selected in the input files table
  IndexSet selectedOperations_;                         // rows selected in the operations table
  bool startedFromAppIcon_ = false;                     // files were handed over by the desktop
  OperationWindows windows_;
  std::vector<std::string> accessedFiles_;              // restored files whose access is open
};

}  // namespace quarlo
