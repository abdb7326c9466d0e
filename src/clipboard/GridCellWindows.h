// The sheets of the clipboard data window that ask for the arguments of one grid operation:
// Trim, Replace and Fill (which refill from the record they last made, remembered under
// ClipboardDataLastKey), the cell details window that edits the focused cell, and the
// one-field prompt of the join and merge commands. Opening fills the window's form and asks
// the view to show the sheet; Done builds the record, performs it through the workspace
// (so it is recorded and undoable), remembers it and closes the sheet; Cancel only closes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "clipboard/ClipboardCommands.h"
#include "clipboard/ClipboardWorkspace.h"
#include "clipboard/GridCellForms.h"
#include "model/UserDefaults.h"

namespace quarlo {

enum class GridCellWindow : std::uint8_t { kTrim, kReplace, kFill, kCellDetails, kPrompt };

/// What the controller asks of the window: show a sheet over its form, close it.
class GridCellSheetsView {
 public:
  virtual ~GridCellSheetsView() = default;
  /// Shows `window` as a sheet on the clipboard data window, its controls set from its form
  /// (the prompt from prompt()). Returns at once.
  virtual void showSheet(GridCellWindow window) = 0;
  virtual void closeSheet(GridCellWindow window) = 0;
};

class GridCellWindows {
 public:
  GridCellWindows(ClipboardWorkspace& workspace, ClipboardCommands& commands, UserDefaults& defaults,
                  GridCellSheetsView& view)
      : workspace_(workspace), commands_(commands), defaults_(defaults), view_(view) {}

  void clipboardDataWindowTrimButtonPressed();
  /// Trims the selected cells as the form says and remembers the record.
  void clipboardDataTrimWindowDoneButtonPressed();
  void clipboardDataTrimWindowCancelButtonPressed() { view_.closeSheet(GridCellWindow::kTrim); }

  void clipboardDataWindowReplaceButtonPressed();
  void clipboardDataReplaceWindowDoneButtonPressed();
  void clipboardDataReplaceWindowCancelButtonPressed() { view_.closeSheet(GridCellWindow::kReplace); }

  void clipboardDataWindowFillButtonPressed();
  void clipboardDataFillWindowDoneButtonPressed();
  void clipboardDataFillWindowCancelButtonPressed() { view_.closeSheet(GridCellWindow::kFill); }

  /// Opens the cell details window on the focused cell (an empty field without one).
  void showCellDetailsWindow();
  /// Edits the focused cell; with no focus the edit fails with "Index out of range", and a
  /// focused position beyond the end of its row is padded into existence.
  void cellDetailsWindowDoneButtonClicked();
  void cellDetailsWindowCancelButtonClicked() { view_.closeSheet(GridCellWindow::kCellDetails); }

  /// Opens the one-field prompt of `prompt` (made by ClipboardCommands::promptFor).
  void promptAndStoreDefaultsKey(const ClipboardPrompt& prompt);
  /// OK with `text`: closes the prompt, then remembers and performs it (or refuses a join
  /// count below 2 with an error alert).
  void promptOKButtonPressed(const std::string& text);
  void promptCancelButtonPressed();

  TrimCellsForm trim;
  ReplaceCellsForm replace;
  FillCellsForm fill;
  CellDetailsForm cellDetails;
  /// The prompt that is open, if any.
  const std::optional<ClipboardPrompt>& prompt() const { return prompt_; }

 private:
  void performAndRemember(GridCellWindow window, const OperationRecord& record, const char* key);

  ClipboardWorkspace& workspace_;
  ClipboardCommands& commands_;
  UserDefaults& defaults_;
  GridCellSheetsView& view_;
  std::optional<ClipboardPrompt> prompt_;
};

}  // namespace quarlo
