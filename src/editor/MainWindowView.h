// What the main window's controller asks its window to show: alerts and sheets, open panels,
// the status line, the progress indicator, revealing and opening files, and table reloads.
// The controller decides; an implementation of this interface only draws and asks. The Qt
// window implements it; the tests record every call in a fake.
//
// Everything here is called on the owning thread.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/IndexSet.h"

namespace quarlo {

/// The operation windows of the main window, one per window (Set Initial and Set Final
/// Number of Columns share one).
enum class OperationWindow : std::uint8_t {
  Initial, Final, ReplaceCharacter, SkipLine, TrimLine, ReplaceLine, JoinLines, TrimColumn,
  ReplaceColumn, ReformatColumn, SetNumberOfColumns, RearrangeColumns, JoinColumns,
};
inline constexpr std::size_t kOperationWindowCount = 13;

/// The two preview tables.
enum class PreviewTable : std::uint8_t { Input, Output };

/// One column of a preview table.
struct PreviewColumn {
  std::string identifier;  // "Cil0", "Cil1", "Cil2", ... or "Col0", ...
  std::string title;       // empty for the line-number column and the first field column
  int width = 80;          // points; headers are centred
  bool operator==(const PreviewColumn&) const = default;
};

/// What an open panel offers.
struct OpenPanelOptions {
  std::string title;
  std::string prompt;
  std::vector<std::string> allowedFileTypes;  // extensions without the dot; empty: any
  bool allowsMultipleSelection = false;
  bool canChooseFiles = true;
  bool canChooseDirectories = false;
  bool canCreateDirectories = false;
  bool operator==(const OpenPanelOptions&) const = default;
};

/// The chosen paths of an open panel, or nullopt when it was cancelled.
using OpenPanelCompletion = std::function<void(std::optional<std::vector<std::string>> paths)>;

/// Which box the right side of the main window shows.
enum class RightSide : std::uint8_t { Help, Main };

class MainWindowView {
 public:
  virtual ~MainWindowView() = default;

  // Alerts. A missing message or text is left out of the alert.
  /// A modal alert; returns when it was dismissed.
  virtual void showAlert(std::optional<std::string> message, std::optional<std::string> text) = 0;
  /// The same alert as a sheet on the main window; returns at once.
  virtual void showAlertInWindow(std::optional<std::string> message, std::optional<std::string> text) = 0;
  /// The same sheet, with `dismissed` run once the user has dismissed it: for a sheet that
  /// another window (an open panel) follows and must not hide.
  virtual void showAlertInWindowThen(std::optional<std::string> message, std::optional<std::string> text,
                                     std::function<void()> dismissed) = 0;

  /// Shows an open panel as a sheet on the main window; `done` is called once when it closes.
  virtual void showOpenPanel(const OpenPanelOptions& options, OpenPanelCompletion done) = 0;

  // Operation windows (sheets on the main window). The controller has prepared the window's
  // form before opening it; closing discards nothing.
  virtual void openOperationSheet(OperationWindow window) = 0;
  virtual void closeOperationSheet(OperationWindow window) = 0;

  // Status line. Types 1 and 2 show the text in red, every other in the secondary colour.
  virtual void setStatusLine(const std::string& text, std::int64_t type, bool clearButtonVisible) = 0;

  // Progress indicator: a bar from 0 to 100.
  virtual void setProgressIndicatorVisible(bool visible) = 0;
  virtual void setProgressIndicatorValue(double percent) = 0;

  // The desktop.
  /// Activates the file manager with these files (or folders) selected; false when the
  /// desktop has nothing to show them with.
  virtual bool revealInFileManager(const std::vector<std::string>& paths) = 0;
  /// Opens a file with the desktop's default application for it; false when the desktop
  /// has no application for it.
  virtual bool openWithDefaultApplication(const std::string& path) = 0;
  /// Asks the application to terminate (it agrees at once).
  virtual void terminateApplication() = 0;

  // The input files table and the right side.
  virtual void reloadFilesTable() = 0;
  /// Selects exactly these rows of the input files table; the selection change is not
  /// reported back to the controller.
  virtual void selectFileRows(const IndexSet& rows) = 0;
  virtual void setFilesTableEnabled(bool enabled) = 0;
  virtual void showRightSide(RightSide side) = 0;

  // The operations table.
  virtual void reloadOperationsTable() = 0;
  /// Redraws these rows of the operations table.
  virtual void reloadOperationsRows(const IndexSet& rows) = 0;
  /// Selects exactly these rows of the operations table; the selection change is not
  /// reported back to the controller.
  virtual void selectOperationRows(const IndexSet& rows) = 0;
  virtual void setDeleteOperationButtonEnabled(bool enabled) = 0;

  // Run button and job log.
  virtual void setRunButtonTitle(const std::string& title) = 0;
  virtual void reloadLogTable() = 0;

  // The preview panel.
  virtual void setPreviewPathLabel(const std::string& text) = 0;
  /// Lays out `table` with exactly these columns, scrolls it to its first row and column,
  /// reloads it, sizes its last column to the remaining width, and selects the row that was
  /// selected again when it still exists.
  virtual void setPreviewTableColumns(PreviewTable table, const std::vector<PreviewColumn>& columns) = 0;
  /// Selects `row` of `table` (the row exists).
  virtual void selectPreviewTableRow(PreviewTable table, std::int64_t row) = 0;
  /// Shows the view of preview type `tag` (0 and 3 the text view, 1 the input table, 2 the
  /// output table) and hides the other two.
  virtual void showPreviewView(std::int64_t tag) = 0;
  /// Selects the item with `tag` of the preview type pop-up.
  virtual void selectPreviewType(std::int64_t tag) = 0;
  virtual void setPreviewText(const std::string& text) = 0;
};

}  // namespace quarlo
