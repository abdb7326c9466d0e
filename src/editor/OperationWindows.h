// The operation windows of the main window as one set of plain forms (what each window's
// controls hold), with the tag of each window's Done button, which tells an edit (0) from an
// add (the code to add). The job editor prepares a form, the view shows it as a sheet, and
// Done reads the form back into a record.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "editor/ColumnOperationForms.h"
#include "editor/ColumnOrderForms.h"
#include "editor/InitialFinalOperationForms.h"
#include "editor/LineOperationForms.h"
#include "editor/MainWindowView.h"
#include "model/InputFileRecord.h"
#include "model/OperationRecord.h"

namespace quarlo {

/// The window that adds or edits records of `code`, or nullopt for a code no window of the
/// main window handles (grid operations, unknown codes).
std::optional<OperationWindow> operationWindowForCode(std::int64_t code);

struct OperationWindows {
  InitialOperationForm initial;
  FinalOperationForm final;
  ReplaceCharacterForm replaceCharacter;
  SkipLineForm skipLine;
  TrimLineForm trimLine;
  ReplaceLineForm replaceLine;
  JoinLinesForm joinLines;
  TrimColumnForm trimColumn;
  ReplaceColumnForm replaceColumn;
  ReformatColumnForm reformatColumn;
  SetNumberOfColumnsForm setNumberOfColumns;
  RearrangeColumnsForm rearrangeColumns;
  JoinColumnsForm joinColumns;

  /// Done button tag of each window: 0 to edit, else the code to add.
  std::array<std::int64_t, kOperationWindowCount> doneButtonTags{};

  std::int64_t& doneButtonTag(OperationWindow window) { return doneButtonTags[static_cast<std::size_t>(window)]; }

  /// Prepares the window of `code` to add one (fields keep their last values except what the
  /// add action presets) and sets its Done tag to `code`. `file` is the selected input file
  /// when exactly one is selected, else null. Returns the window, or nullopt for a code that
  /// cannot be added from the main window (initial, final, grid and unknown codes).
  std::optional<OperationWindow> prepareToAdd(std::int64_t code, const InputFileRecord* file);

  /// Fills the window of `record`'s code from it to edit it and sets its Done tag to 0.
  /// Returns the window, or nullopt when no window edits that code (or Rearrange Columns
  /// without exactly one selected file, which it cannot show).
  std::optional<OperationWindow> prepareToEdit(const OperationRecord& record, const InputFileRecord* file);

  /// A new record of `code` read from its window's controls; new flag words start at 0.
  OperationRecord newRecord(std::int64_t code) const;

  /// Rewrites an edited `record` from its window's controls, keeping the flag bits the
  /// window does not own. Records of codes no window handles stay as they are.
  void readIntoEdited(OperationRecord& record) const;

  /// Why Done of `window` cannot take what its controls hold, as an alert's message and
  /// text; nullopt when it can. Refused: a regular expression that does not compile (a run
  /// would leave every line as it is), an output file name that names a folder (a run
  /// would write nothing) and a number of columns above kMostColumns (a run refuses it).
  std::optional<std::pair<std::string, std::string>> doneRefusal(OperationWindow window) const;
};

}  // namespace quarlo
