// The input files list of the job editor: adding (with scanning and the default or the
// remembered pipeline), removing and the selection that follows, remembering the list across
// launches, and the right side of the window following the selection.
#include "editor/JobEditor.h"

#include <algorithm>
#include <filesystem>

#include "editor/InputFileScanner.h"
#include "editor/MainWindowDefaults.h"
#include "editor/PreviewPanel.h"
#include "editor/RememberedFiles.h"
#include "model/Bookmark.h"
#include "model/Localized.h"

namespace quarlo {
namespace {

// A path as the list holds it: absolute and without "." and ".." steps, symbolic links left
// as they are (the user named the link). FileName, the output name and the remembered
// pipeline all come from this path, so "data/a.csv" and "/home/me/data/a.csv" are one file.
std::string listedPath(const std::string& path) {
  if (path.empty()) return path;
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  return (error ? std::filesystem::path(path) : absolute).lexically_normal().string();
}

}  // namespace

JobEditor::JobEditor(PrepContext& context, MainWindowView& view, UserDefaults& defaults, PreviewPanel& preview)
    : context_(context), view_(view), defaults_(defaults), preview_(preview) {}

JobEditor::~JobEditor() {
  for (const std::string& path : accessedFiles_) bookmark::stopAccessing(path);
}

const InputFileRecord* JobEditor::singleSelectedFile() const {
  if (selectedFiles_.count() != 1) return nullptr;
  const std::uint64_t index = *selectedFiles_.firstIndex();
  return index < context_.inputFilesArray.size() ? &context_.inputFilesArray[index] : nullptr;
}

std::string JobEditor::filesTableText(std::size_t row) const {
  if (row >= context_.inputFilesArray.size()) return " ";
  const std::optional<std::string>& path = context_.inputFilesArray[row].filePath;
  if (!path) return " ";
  return std::filesystem::path(*path).filename().string();
}

const std::vector<OperationRecord>& JobEditor::operationsTableRecords() const {
  static const std::vector<OperationRecord> kNone;
  if (selectedFiles_.count() >= 2) return multiFileOperationsArray_;
  if (const InputFileRecord* file = singleSelectedFile()) return file->operations;
  return kNone;
}

void JobEditor::addInputFiles(const std::vector<std::string>& paths, std::size_t row, bool selectNewRows,
                              bool restoreOperations) {
  const bool dontAutoSplit = defaults_.boolValue(keys::DontAutoSplit, false);
  std::vector<InputFileRecord> added;
  for (const std::string& given : paths) {
    const std::string path = listedPath(given);
    if (inputFilesSet_.count(path) != 0) continue;
    InputFileRecord record = scannedInputFileRecord(path, context_.prepLog);
    std::optional<std::vector<OperationRecord>> remembered;
    if (restoreOperations) remembered = lastOperationsForPath(defaults_, path);
    record.operations = remembered ? std::move(*remembered)
                                   : defaultPipeline(*record.fileType, *record.fileName, dontAutoSplit);
    added.push_back(std::move(record));
    inputFilesSet_.insert(path);
  }
  if (added.empty()) return;
  std::vector<InputFileRecord>& files = context_.inputFilesArray;
  row = std::min(row, files.size());
  const std::size_t count = added.size();
  files.insert(files.begin() + static_cast<std::ptrdiff_t>(row), std::make_move_iterator(added.begin()),
               std::make_move_iterator(added.end()));
  // Rows below the block moved down; a selection the table keeps moves with them.
  IndexSet moved;
  for (std::uint64_t index : selectedFiles_.indexes()) moved.add(index >= row ? index + count : index);
  const bool selectionMoved = moved != selectedFiles_;
  selectedFiles_ = moved;
  view_.reloadFilesTable();
  if (selectionMoved && !selectNewRows) view_.selectFileRows(selectedFiles_);
  if (selectNewRows) {
    IndexSet rows;
    rows.addRange(row, row + count - 1);
    selectFiles(rows);
  }
}

void JobEditor::addInputFileMenuItemClicked() {
  OpenPanelOptions options;
  options.title = localized("Add Input File");
  options.prompt = localized("Add");
  options.allowedFileTypes = {"txt", "tab", "csv", "tsv"};
  options.allowsMultipleSelection = true;
  view_.showOpenPanel(options, [this](std::optional<std::vector<std::string>> paths) {
    if (paths) addInputFiles(*paths, context_.inputFilesArray.size(), true, false);
  });
}

void JobEditor::application(const std::vector<std::string>& openFiles) {
  defaults_.remove(keys::LastSelectedFileIndex);
  startedFromAppIcon_ = true;
  // After the remembered files, so that the rows they had (and a stored selection) keep
  // their numbers.
  addInputFiles(openFiles, context_.inputFilesArray.size(), true, false);
}

void JobEditor::removeSelectedInputFilesMenuItemClicked() {
  if (selectedFiles_.empty()) return;
  const std::uint64_t last = *selectedFiles_.lastIndex();
  const std::uint64_t removedCount = selectedFiles_.count();
  std::vector<InputFileRecord>& files = context_.inputFilesArray;
  std::vector<InputFileRecord> kept;
  kept.reserve(files.size());
  for (std::size_t index = 0; index < files.size(); ++index) {
    if (!selectedFiles_.contains(index)) {
      kept.push_back(std::move(files[index]));
    } else if (files[index].filePath) {
      inputFilesSet_.erase(*files[index].filePath);
    }
  }
  files = std::move(kept);
  selectedFiles_.clear();
  view_.reloadFilesTable();
  if (files.empty()) {
    preview_.resetStartLine();
    preview_.updatePreviewPanel();
    updateRightSide();
    updateUIAfterOperationTableViewSelectionDidChange();
    return;
  }
  // The row above the removed block when it still exists, else the first row.
  const bool above = last >= removedCount && last - removedCount < files.size();
  selectFiles(IndexSet{above ? last - removedCount : 0});
  preview_.updatePreviewPanel();
}

void JobEditor::storeLastOpenedFiles(const std::vector<std::string>& waitingFiles) {
  // Each once, as adding them would have listed them.
  std::set<std::string> listed = inputFilesSet_;
  std::vector<std::string> waiting;
  for (const std::string& given : waitingFiles) {
    std::string path = listedPath(given);
    if (listed.insert(path).second) waiting.push_back(std::move(path));
  }
  quarlo::storeLastOpenedFiles(context_.inputFilesArray, waiting, defaults_, context_.prepLog);
}

void JobEditor::loadLastOpenedFiles() {
  const std::vector<std::string> paths = resolveLastOpenedFiles(defaults_, context_.prepLog);
  accessedFiles_.insert(accessedFiles_.end(), paths.begin(), paths.end());
  if (!paths.empty()) addInputFiles(paths, 0, false, true);
}

void JobEditor::restoreLastSelectedFileIndex() {
  const std::optional<nlohmann::json> stored = defaults_.object(keys::LastSelectedFileIndex);
  const std::int64_t index = defaults_.intValue(keys::LastSelectedFileIndex, -1);
  if (stored && index >= 0 && static_cast<std::uint64_t>(index) < context_.inputFilesArray.size()) {
    selectFiles(IndexSet{static_cast<std::uint64_t>(index)});
    return;
  }
  view_.showRightSide(RightSide::Help);
}

void JobEditor::storeLastSelectedFileIndex() {
  if (selectedFiles_.count() == 1) {
    defaults_.setInt(keys::LastSelectedFileIndex, static_cast<std::int64_t>(*selectedFiles_.firstIndex()));
  } else {
    defaults_.remove(keys::LastSelectedFileIndex);
  }
}

void JobEditor::showInFinderButtonPressed() {
  const InputFileRecord* file = singleSelectedFile();
  if (!file || !file->filePath) return;
  if (file->filePath->empty()) {
    view_.showAlertInWindow(localized("Error"), localized("Could not create documentsPath URL"));
    return;
  }
  if (!view_.revealInFileManager({*file->filePath})) {
    view_.setStatusLine(localizedFormat("Could not open \"%@\".", {*file->filePath}), 2, true);
  }
}

void JobEditor::filesTableViewDoubleClickOnRow() { preview_.previewTypeMenuItemClicked(previewType::InputText); }

void JobEditor::filesTableSelectionDidChange(const IndexSet& rows) {
  selectedFiles_ = rows;
  updateRightSide();
  updateUIAfterOperationTableViewSelectionDidChange();
}

void JobEditor::selectFiles(const IndexSet& rows) {
  // The selection is the controller's before the table shows it, so that what the window
  // enables for the shown selection (Remove) follows the new one.
  selectedFiles_ = rows;
  view_.selectFileRows(rows);
  filesTableSelectionDidChange(rows);
}

void JobEditor::updateRightSide() {
  const std::uint64_t count = selectedFiles_.count();
  if (count == 0) {
    reloadOperationsTable();
    view_.showRightSide(RightSide::Help);
    return;
  }
  preview_.resetStartLine();
  if (count == 1) {
    preview_.updatePreviewPanel();
    reloadOperationsTable();
    preview_.startPreviewRun();
    preview_.updatePreviewArea();
  } else {
    // Emptied before the panel is laid out, so the tables show no rows of the last file.
    preview_.clearInputPreview();
    preview_.updatePreviewPanel();
    multiFileOperationsArray_.clear();
    const std::uint64_t first = *selectedFiles_.firstIndex();
    if (hasPipeline(first)) {
      const std::vector<OperationRecord>& pipeline = context_.inputFilesArray[first].operations;
      multiFileOperationsArray_ = {pipeline.front(), pipeline.back()};
    }
    reloadOperationsTable();
  }
  view_.showRightSide(RightSide::Main);
}

bool JobEditor::hasPipeline(std::uint64_t index) const {
  return index < context_.inputFilesArray.size() && context_.inputFilesArray[index].operations.size() >= 2;
}

void JobEditor::reloadOperationsTable() {
  selectedOperations_.clear();  // a reloaded table has no selection
  view_.reloadOperationsTable();
  updateUIAfterOperationTableViewSelectionDidChange();
}

void JobEditor::showStatus(const std::string& text) { view_.setStatusLine(text, 0, true); }

}  // namespace quarlo
