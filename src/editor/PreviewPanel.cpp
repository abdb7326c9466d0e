// The preview panel: the preview run on its own state, the table layout and cells, empty
// cells, the text views and the ten-row window that the arrow keys move.
#include "editor/PreviewPanel.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "editor/InitialFinalOperationForms.h"
#include "editor/JobEditor.h"
#include "engine/PrepFiles.h"
#include "model/MainThreadDispatcher.h"
#include "model/MemoryUserDefaults.h"
#include "model/Encodings.h"
#include "model/Graphemes.h"
#include "model/Localized.h"
#include "model/RecordKeys.h"
#include "model/TextEscapes.h"
#include "model/Utf8.h"

namespace quarlo {

namespace {

// A tag packs a table row and a field number as row * 65536 + field, so field numbers must stay
// below 65536 or they would spill into the row.
constexpr std::int64_t kTagRowFactor = 65536;
// Output rows are shifted by 1000 so that one number also tells the two tables apart. This works
// because a table shows at most ten rows, so input rows stay far below the offset.
constexpr std::int64_t kOutputTagRowOffset = 1000;

// Whether every code point of `cluster` can be written in `encoding`.
bool encodable(std::string_view cluster, std::int64_t encoding) {
  // Only the single-byte encodings are checked code point by code point; with others the cluster
  // is kept as it is.
  if (!encodings::isSingleByte(encoding)) return true;
  // The loop has no step of its own because decode moves `i` past the code point it reads. One
  // code point that cannot be written fails the whole cluster, so a letter with a combining mark
  // is replaced as one unit.
  for (std::size_t i = 0; i < cluster.size();)
    if (!encodings::encodeSingleByte(encoding, utf8::decode(cluster, i))) return false;
  return true;
}

}  // namespace

// A preview with its own state (a job under way keeps its stop request and its log flags),
// and, when it runs on a thread of its own, how it ends.
struct PreviewPanel::RunningPreview {
  PrepContext context{[] { return std::filesystem::path(); }};
  // The settings the run reads, taken on the owner's thread: the owner's settings may change
  // (in Preferences) while the preview runs on its own.
  MemoryUserDefaults settings;
  std::optional<std::uint64_t> fileIndex;  // the selected file's row, when one was selected
  std::string filePath;                    // ... and its path then
  std::thread thread;
  std::mutex mutex;
  std::condition_variable ended;
  bool done = false;  // under `mutex`
};

PreviewPanel::PreviewPanel(PrepContext& context, MainWindowView& view, const UserDefaults& defaults,
                           JobEditor& editor)
    : context_(context), view_(view), defaults_(defaults), editor_(editor) {}

// The worker's closure holds `this`, and destroying a std::thread that is still joinable ends the
// program, so the thread must be joined before the members go.
PreviewPanel::~PreviewPanel() { stopRunningPreview(); }

// Builds a separate context, runs prepFiles on it and hands the result to finishPreview by one of
// three ways: at once on this thread, after a wait that succeeds, or later from a closure posted
// to the dispatcher.
void PreviewPanel::startPreviewRun() {
  if (context_.inputFilesArray.empty()) {
    view_.showAlertInWindow(localized("No input files"), localized("Add one or more text files to the Input Files list."));
    return;
  }
  stopRunningPreview();  // its result would be out of date
  auto preview = std::make_shared<RunningPreview>();
  PrepContext& run = preview->context;
  if (const UserDefaults* owners = context_.request.userDefaults) {
    // A setting the owner has no value for is left unset in the copy too.
    for (const char* key : {keys::DecodeErrorReplacement, keys::EncodeErrorReplacement}) {
      if (const std::optional<nlohmann::json> value = owners->object(key)) preview->settings.setObject(key, *value);
    }
    // The pointer leads into the same RunningPreview that holds the context, so both live equally
    // long.
    run.request.userDefaults = &preview->settings;
  }
  run.request.now = context_.request.now;
  // The record is copied as the run's only file, so its index there is 0 whatever its row in the
  // list. With row 4 selected, the run sees index 0 and `fileIndex` keeps 4 for the way back.
  if (const InputFileRecord* file = editor_.singleSelectedFile()) {
    run.inputFilesArray.push_back(*file);
    run.request.selectedFileIndexes = IndexSet{0};
    preview->fileIndex = *editor_.selectedFileIndexes().firstIndex();
    preview->filePath = file->filePath.value_or(std::string());
  }
  MainThreadDispatcher* const dispatcher = context_.dispatcher;
  // Without a time limit, or without a dispatcher to deliver a late result, the run blocks the
  // caller and `running_` stays null.
  if (!patience_ || !dispatcher) {
    prepFiles(run, RunDictionary{});
    finishPreview(*preview);
    return;
  }

  // From here until the thread is joined, `running_` marks this preview as the current one; the
  // stop and the posted closure both go by it.
  running_ = preview;
  // The raw pointer stays valid because each path that lets go of `running_` joins the thread
  // first. The posted closure may run after that, so it gets a weak pointer instead.
  preview->thread = std::thread([this, running = preview.get(), weak = std::weak_ptr(preview), dispatcher] {
    prepFiles(running->context, RunDictionary{});
    {
      // Setting the flag under the mutex keeps the owner from missing the wake-up between its test
      // of `done` and its sleep.
      const std::lock_guard lock(running->mutex);
      running->done = true;
    }
    running->ended.notify_all();
    // Shown unless a newer preview took its place, or the owner took it already.
    dispatcher->post([this, weak] {
      const std::shared_ptr<RunningPreview> ended = weak.lock();
      // The null test comes first: once the preview is gone the panel may be gone too, and
      // `running_` must then not be read.
      if (!ended || ended != running_) return;
      running_.reset();
      ended->thread.join();
      finishPreview(*ended);
      updatePreviewArea();  // its starter showed the text of the preview before it
    });
  });
  std::unique_lock lock(preview->mutex);
  // When the time runs out, `running_` stays set and the closure above finishes the job. With a
  // patience of 500 ms, a run of 100 ms is taken below, while one of 3 s is shown by the closure.
  if (!preview->ended.wait_for(lock, *patience_, [&] { return preview->done; })) return;
  lock.unlock();
  // The closure is posted for this run as well; clearing `running_` makes it return without taking
  // the result a second time.
  running_.reset();
  preview->thread.join();
  finishPreview(*preview);
}

void PreviewPanel::stopRunningPreview() {
  if (!running_) return;
  // Moving the pointer out empties `running_` before the join, so a closure already queued for
  // this preview finds nothing to show. The owner blocks here until prepFiles returns.
  const std::shared_ptr<RunningPreview> given = std::move(running_);
  given->context.stopJob.request();  // ends it even inside a match that would never end
  given->thread.join();
}

void PreviewPanel::finishPreview(RunningPreview& preview) {
  PrepContext& run = preview.context;
  // Without a selected file the line separator of the last file shown stays.
  std::string lineSeparator = std::move(context_.preview.previewInputLineSeparator);
  // This replaces the whole preview state, which is why the separator has to be saved before it
  // and put back after it.
  context_.preview = std::move(run.preview);
  if (!preview.fileIndex) context_.preview.previewInputLineSeparator = std::move(lineSeparator);
  for (const LogEntry& entry : run.prepLog.entries()) context_.prepLog.performAddToImportLog(entry.level, entry.text);
  // The row the preview read, unless the list changed under a preview that ended later.
  std::vector<InputFileRecord>& files = context_.inputFilesArray;
  // `fileIndex` is tested first because the run holds a record only when a file was selected;
  // front() on an empty list would be undefined. If row 2 now holds another path, or the list has
  // become shorter, the columns are dropped.
  if (preview.fileIndex && run.inputFilesArray.front().expectedColumnsInLine && *preview.fileIndex < files.size() &&
      files[*preview.fileIndex].filePath.value_or(std::string()) == preview.filePath) {
    files[*preview.fileIndex].expectedColumnsInLine = run.inputFilesArray.front().expectedColumnsInLine;
  }
  // Comes last because it reads the rows and the expected columns stored above.
  updatePreviewPanel();
}

void PreviewPanel::updatePreviewPanel() {
  const InputFileRecord* file = editor_.singleSelectedFile();
  if (file) {
    if (file->filePath) view_.setPreviewPathLabel(*file->filePath);
  } else {
    view_.setPreviewPathLabel(editor_.selectedFileIndexes().count() >= 2 ? localized("(Multiple)") : std::string());
  }
  view_.setPreviewTableColumns(PreviewTable::Input, previewColumns(PreviewTable::Input, context_.preview.previewInputRows));
  view_.setPreviewTableColumns(PreviewTable::Output, previewColumns(PreviewTable::Output, context_.preview.previewOutputRows));
  if (file) {
    // The groups are rebuilt with one column each, so groupings and selected rows from before this
    // update are lost.
    JoinColumnsForm& join = editor_.operationWindows().joinColumns;
    join.groups.clear();
    for (const ColumnEntry& entry : file->expectedColumnsInLine.value_or(std::vector<ColumnEntry>()))
      join.groups.push_back(ColumnGroup{entry});
    join.selectedRows.clear();
    join.updateJoinColumnsOperationWindow();
  }
}

void PreviewPanel::updatePreviewArea() {
  if (previewType_ < previewType::InputText || previewType_ > previewType::OutputText) return;
  view_.showPreviewView(previewType_);
  // The view has already been switched by now, so choosing a type works without a single selected
  // file.
  if (!editor_.singleSelectedFile()) return;  // the text view keeps its previous text
  if (previewType_ == previewType::InputText) {
    view_.setPreviewText(
        stringByReplacingControlCharactersFromString(context_.preview.previewInputString, context_.preview.previewInputLineSeparator));
  } else if (previewType_ == previewType::OutputText) {
    view_.setPreviewText(encodedOutputText());
  }
}

void PreviewPanel::previewTypeMenuItemClicked(std::int64_t tag) {
  if (tag < previewType::InputText || tag > previewType::OutputText) return;  // no such item
  previewType_ = tag;
  view_.selectPreviewType(tag);
  updatePreviewArea();
}

void PreviewPanel::showPreview() {
  // Without a single selected file the start line stays where it was.
  if (!editor_.singleSelectedFile()) return;
  startPreviewFromLine_ = 1;
  updatePreviewPanel();
}

void PreviewPanel::clearInputPreview() {
  context_.preview.previewInputRows.clear();
  view_.setPreviewText(std::string());
}

std::vector<PreviewColumn> PreviewPanel::previewColumns(PreviewTable table, const PreviewRows& rows) {
  const std::string prefix = table == PreviewTable::Input ? "Cil" : "Col";
  // Short rows do not limit the table. Input rows of 2 and 4 fields give the columns "Cil0" to
  // "Cil4", the last four titled "1" to "4"; with no rows only the line-number column is left.
  std::size_t widest = 0;
  for (const std::vector<std::string>& row : rows) widest = std::max(widest, row.size());
  std::vector<PreviewColumn> columns{{prefix + "0", std::string(), 65}};
  for (std::size_t field = 1; field <= widest; ++field)
    columns.push_back({prefix + std::to_string(field), std::to_string(field), 80});
  return columns;
}

const PreviewRows& PreviewPanel::rowsOf(PreviewTable table) const {
  return table == PreviewTable::Input ? context_.preview.previewInputRows : context_.preview.previewOutputRows;
}

std::int64_t PreviewPanel::numberOfRows(PreviewTable table) const {
  return std::min<std::int64_t>(kShownRows, static_cast<std::int64_t>(rowsOf(table).size()));
}

const std::vector<std::string>* PreviewPanel::shownRow(PreviewTable table, std::int64_t row) const {
  const PreviewRows& rows = rowsOf(table);
  const std::int64_t index = startPreviewFromLine_ + row - 1;
  if (index < 0 || index >= static_cast<std::int64_t>(rows.size())) return nullptr;
  return &rows[static_cast<std::size_t>(index)];
}

std::int64_t PreviewPanel::cellTag(PreviewTable table, std::int64_t row, std::int64_t fieldNumber) {
  // Field 3 of output row 2 gets (2 + 1000) * 65536 + 3 = 65667075; the same field of input row 2
  // gets 131075.
  const std::int64_t tableRow = table == PreviewTable::Input ? row : row + kOutputTagRowOffset;
  return tableRow * kTagRowFactor + fieldNumber;
}

PreviewCell PreviewPanel::cell(PreviewTable table, std::int64_t row, std::int64_t fieldNumber) const {
  // The line number is shown even where no preview row stands behind it.
  if (fieldNumber <= 0) return {std::to_string(row + startPreviewFromLine_), std::nullopt};
  const std::vector<std::string>* fields = shownRow(table, row);
  if (!fields || static_cast<std::int64_t>(fields->size()) < fieldNumber) return {};
  return {(*fields)[static_cast<std::size_t>(fieldNumber - 1)], cellTag(table, row, fieldNumber)};
}

// Undoes cellTag and looks the field up through the current start line, so the same tag can give
// another answer after scrolling. Tag 65667075 is output, row 1002 - 1000 = 2, field 3.
bool PreviewPanel::previewTableCellViewIsEmpty(std::int64_t tag) const {
  // Must come before the test for negative tags, since this tag is itself -1 and would count as
  // empty there.
  if (tag == kNeverEmptyTag) return false;
  if (tag < 0) return true;
  const bool output = tag >= kOutputTagRowOffset * kTagRowFactor;
  const std::int64_t row = tag / kTagRowFactor - (output ? kOutputTagRowOffset : 0);
  const std::int64_t field = tag % kTagRowFactor;
  const std::vector<std::string>* fields = shownRow(output ? PreviewTable::Output : PreviewTable::Input, row);
  return !fields || static_cast<std::int64_t>(fields->size()) < field;
}

void PreviewPanel::selectLastRow(PreviewTable table) {
  const std::int64_t rows = numberOfRows(table);
  if (rows > 0) view_.selectPreviewTableRow(table, rows - 1);
}

bool PreviewPanel::previewTableViewAlternateUpKeyPressed(PreviewTable table, std::optional<std::int64_t> selectedRow) {
  const std::int64_t oldStart = startPreviewFromLine_;
  const std::int64_t newStart = std::max<std::int64_t>(1, oldStart - 10);
  if (newStart <= context_.preview.linesInCurrentFile) {
    startPreviewFromLine_ = newStart;
    updatePreviewPanel();
    std::int64_t row = 0;
    if (selectedRow) {
      const std::int64_t moved = std::max<std::int64_t>(1, *selectedRow + oldStart - 10) - newStart;
      if (moved >= 0 && moved < numberOfRows(table)) row = moved;
    }
    if (numberOfRows(table) > 0) view_.selectPreviewTableRow(table, row);
  } else if (numberOfRows(table) > 0) {
    view_.selectPreviewTableRow(table, 0);
  }
  return true;
}

bool PreviewPanel::previewTableViewCommandUpKeyPressed(PreviewTable table, std::optional<std::int64_t>) {
  startPreviewFromLine_ = 1;
  updatePreviewPanel();
  if (numberOfRows(table) > 0) view_.selectPreviewTableRow(table, 0);
  return true;
}

bool PreviewPanel::previewTableViewUpKeyPressed(PreviewTable, std::optional<std::int64_t> selectedRow) {
  if (selectedRow != 0) return false;
  const std::int64_t start = startPreviewFromLine_;
  if (start >= 2 && start - 1 <= context_.preview.linesInCurrentFile) {
    startPreviewFromLine_ = start - 1;
    updatePreviewPanel();
  }
  return true;
}

bool PreviewPanel::previewTableViewAlternateDownKeyPressed(PreviewTable table,
                                                           std::optional<std::int64_t> selectedRow) {
  const std::int64_t next = startPreviewFromLine_ + 10;
  // Moves only if the new first line exists. With 25 lines, start 11 goes to 21, but from 21 the
  // window stays and just the last row is selected.
  if (next >= 1 && next <= context_.preview.linesInCurrentFile) {
    startPreviewFromLine_ = next;
    updatePreviewPanel();
    if (selectedRow && *selectedRow >= 0 && *selectedRow < numberOfRows(table)) {
      view_.selectPreviewTableRow(table, *selectedRow);
      return true;
    }
  }
  selectLastRow(table);
  return true;
}

bool PreviewPanel::previewTableViewCommandDownKeyPressed(PreviewTable table, std::optional<std::int64_t>) {
  // Puts the last line in the tenth row: 25 lines start at 16, while 6 lines would give -3 and
  // start at 1.
  startPreviewFromLine_ = std::max<std::int64_t>(1, context_.preview.linesInCurrentFile - 9);
  updatePreviewPanel();
  selectLastRow(table);
  return true;
}

bool PreviewPanel::previewTableViewDownKeyPressed(PreviewTable table, std::optional<std::int64_t> selectedRow) {
  // Scrolls only from the bottom row; elsewhere the table moves its own selection. An empty table
  // gives -1 here, which no real row equals.
  if (!selectedRow || *selectedRow != numberOfRows(table) - 1) return false;
  const std::int64_t start = startPreviewFromLine_;
  if (start >= 0 && start + 10 <= context_.preview.linesInCurrentFile) {
    startPreviewFromLine_ = start + 1;
    updatePreviewPanel();
    selectLastRow(table);
  }
  return true;
}

std::string PreviewPanel::encodedOutputText() const {
  const std::int64_t encoding =
      stringEncodingForSelectedFinalOperation(context_.inputFilesArray, editor_.selectedFileIndexes());
  const std::string replacement = defaults_.textValue(keys::EncodeErrorReplacement, "?");
  const std::string& source = context_.preview.previewOutputString;
  std::string text;
  std::size_t units = 0;
  // The limit is tested before each cluster and clusters are added whole, so the text can end
  // slightly above it: at 16383 units, a character of two units still goes in and makes 16385.
  for (std::size_t pos = 0; pos < source.size() && units < kOutputTextUnits;) {
    const std::size_t end = graphemes::clusterEnd(source, pos);
    const std::string_view cluster(source.data() + pos, end - pos);
    const std::string_view shown = encodable(cluster, encoding) ? cluster : std::string_view(replacement);
    text += shown;
    // Counts what was added, not what was read, so a replacement counts with its own length.
    units += utf8::utf16Length(shown);
    pos = end;
  }
  return stringByReplacingControlCharactersFromString(text, std::string_view());
}

}  // namespace quarlo
