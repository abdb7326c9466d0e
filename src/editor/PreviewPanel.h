// The preview panel of the main window: what the selected input file looks like before and
// after its pipeline, as two tables of lines and fields (at most ten rows each, starting at
// a line the arrow keys move) or as text (the decoded input, or the output as it will be
// encoded). Also the preview run that fills it.
//
// A preview run works on its own copy of the selected file's record, with its own stop flag
// and log flags, so that a preview started while a job runs (pipelines stay editable) can
// neither stop that job nor hide its warnings and errors from the status line. Its log
// entries, the preview fields and the file's ExpectedColumnsInLine are then copied into the
// controller's state.
//
// The preview runs on a thread of its own, so that one whose expression never ends on a line
// cannot freeze the window: the owner waits for it for a while (with no limit by default, for
// the command line and the tests), and a preview that takes longer shows when it ends. A newer
// preview takes the place of one under way, which is stopped through its own stop flag, inside
// a match too, and whose result is dropped.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/MainWindowView.h"
#include "engine/PrepContext.h"
#include "model/UserDefaults.h"

namespace quarlo {

class JobEditor;

/// What a field cell of a preview table shows: its text, and the tag its text field gets
/// (none when the row has no such field: the tag is then left as it was).
struct PreviewCell {
  std::string text;
  std::optional<std::int64_t> tag;
  bool operator==(const PreviewCell&) const = default;
};

/// Preview type pop-up tags.
namespace previewType {
inline constexpr std::int64_t InputText = 0;
inline constexpr std::int64_t InputTable = 1;
inline constexpr std::int64_t OutputTable = 2;
inline constexpr std::int64_t OutputText = 3;
}  // namespace previewType

class PreviewPanel {
 public:
  /// Rows a preview table shows at most.
  static constexpr std::int64_t kShownRows = 10;
  /// UTF-16 code units after which the output text stops growing.
  static constexpr std::size_t kOutputTextUnits = 16384;
  /// The tag of a cell that is never drawn as empty.
  static constexpr std::int64_t kNeverEmptyTag = -1;

  /// `editor` is only stored here; it may still be under construction.
  PreviewPanel(PrepContext& context, MainWindowView& view, const UserDefaults& defaults, JobEditor& editor);
  /// Stops a preview under way and waits for its thread.
  ~PreviewPanel();
  PreviewPanel(const PreviewPanel&) = delete;
  PreviewPanel& operator=(const PreviewPanel&) = delete;

  /// How long startPreviewRun waits for its preview before it returns, the preview then
  /// shown when it ends (through the context's dispatcher); nullopt waits for its end.
  void setPreviewPatience(std::optional<std::chrono::milliseconds> patience) { patience_ = patience; }
  /// Whether a preview is still under way on its thread.
  bool previewUnderWay() const { return running_ != nullptr; }

  std::int64_t startPreviewFromLine() const { return startPreviewFromLine_; }
  /// Back to line 1, as after every change of the file selection.
  void resetStartLine() { startPreviewFromLine_ = 1; }
  std::int64_t selectedPreviewType() const { return previewType_; }

  /// A preview run of the selected file (with an empty list, the "No input files" sheet),
  /// then updatePreviewPanel; a preview still under way gives way to it.
  void startPreviewRun();
  /// Path label, the columns of both tables and their reload; with one file selected the
  /// Join Columns window's groups become that file's columns.
  void updatePreviewPanel();
  /// Shows the view of the chosen preview type and fills the text view.
  void updatePreviewArea();
  /// A preview type was chosen (an item's tag): selected and shown at once.
  void previewTypeMenuItemClicked(std::int64_t tag);
  /// With a valid selected file: start line 1, then updatePreviewPanel.
  void showPreview();
  /// Several files are selected: no input rows, an empty text view.
  void clearInputPreview();

  /// The columns of a preview table for `rows`: the line-number column and one per field of
  /// the widest row.
  static std::vector<PreviewColumn> previewColumns(PreviewTable table, const PreviewRows& rows);
  /// The number of rows `table` shows: its preview rows, at most kShownRows.
  std::int64_t numberOfRows(PreviewTable table) const;
  /// The line-number cell (field 0) or field cell (field N >= 1) of table row `row`.
  PreviewCell cell(PreviewTable table, std::int64_t row, std::int64_t fieldNumber) const;
  /// Whether the field cell with `tag` has no field to show (drawn grey).
  bool previewTableCellViewIsEmpty(std::int64_t tag) const;
  /// The cell tag of field `fieldNumber` of table row `row`.
  static std::int64_t cellTag(PreviewTable table, std::int64_t row, std::int64_t fieldNumber);

  /// The arrow keys on a preview table, with the row selected before the key (if any).
  /// The plain keys return false when the table's own behaviour should move the selection.
  bool previewTableViewUpKeyPressed(PreviewTable table, std::optional<std::int64_t> selectedRow);
  bool previewTableViewAlternateUpKeyPressed(PreviewTable table, std::optional<std::int64_t> selectedRow);
  bool previewTableViewCommandUpKeyPressed(PreviewTable table, std::optional<std::int64_t> selectedRow);
  bool previewTableViewDownKeyPressed(PreviewTable table, std::optional<std::int64_t> selectedRow);
  bool previewTableViewAlternateDownKeyPressed(PreviewTable table, std::optional<std::int64_t> selectedRow);
  bool previewTableViewCommandDownKeyPressed(PreviewTable table, std::optional<std::int64_t> selectedRow);

  /// The output sample as it will be encoded in the selected file's final encoding: each
  /// character the encoding cannot hold replaced by EncodeErrorReplacement ("?"), cut once it
  /// reaches kOutputTextUnits, with control characters made visible.
  std::string encodedOutputText() const;

 private:
  struct RunningPreview;
  /// Stops the preview under way, if any, and drops it.
  void stopRunningPreview();
  /// Takes an ended preview's results into the controller's state, then updatePreviewPanel.
  void finishPreview(RunningPreview& preview);

  const PreviewRows& rowsOf(PreviewTable table) const;
  /// The preview row that table row `row` shows, or null.
  const std::vector<std::string>* shownRow(PreviewTable table, std::int64_t row) const;
  void selectLastRow(PreviewTable table);

  PrepContext& context_;
  MainWindowView& view_;
  const UserDefaults& defaults_;
  JobEditor& editor_;
  std::int64_t startPreviewFromLine_ = 1;  // the line number of the first table row
  std::int64_t previewType_ = previewType::InputTable;
  std::optional<std::chrono::milliseconds> patience_;
  std::shared_ptr<RunningPreview> running_;  // the preview under way on its thread, if any
};

}  // namespace quarlo
