// The windows of Trim, Replace and Reformat Column as plain forms: the controls of each and
// its column table, filled from a record to edit it and read back into a record. The
// controls that act on the chosen columns are enabled only while a column row is selected.
#pragma once

#include <cstdint>
#include <string>

#include "editor/ColumnTable.h"
#include "model/InputFileRecord.h"
#include "model/OperationRecord.h"
#include "model/WindowDefaults.h"

namespace quarlo {

/// trimColumnOperationWindow.
struct TrimColumnForm {
  bool caseSensitive = false;    // IntArg1 bit 1
  std::int64_t trimWhatTag = 0;  // IntArg2: 0 string, 1 characters, 2 whitespace, 3 regex
  std::int64_t trimFromTag = 0;  // IntArg3: 0 both sides, 1 start, 2 end
  std::string text;              // Arg2
  ColumnTable columns;           // Arg1

  /// Opening to add: the columns of `file` (null unless exactly one file is selected), none
  /// selected, so the controls start disabled.
  void prepareToAdd(const InputFileRecord* file);
  void fill(const OperationRecord& record, const InputFileRecord* file);
  void readInto(OperationRecord& record) const;
  /// The trim pop-ups, the text field and the case box are enabled exactly when this is true.
  bool controlsEnabled() const { return columns.hasSelection(); }
};

/// replaceColumnOperationWindow.
struct ReplaceColumnForm {
  bool caseSensitive = false;  // IntArg1 bit 1
  std::int64_t typeTag = 0;    // IntArg2: 0 string, 1 regular expression
  std::string what;            // Arg2
  std::string with;            // Arg3
  ColumnTable columns;         // Arg1

  void prepareToAdd(const InputFileRecord* file);
  void fill(const OperationRecord& record, const InputFileRecord* file);
  void readInto(OperationRecord& record) const;
  /// The window's controls box is enabled exactly when this is true.
  bool controlsEnabled() const { return columns.hasSelection(); }
};

/// Which controls of the Reformat Column window are shown.
struct ReformatColumnVisibility {
  bool formatLabel = true;
  bool datePopUp = true;
  bool timePopUp = false;
  bool dateTimeView = false;  // the date and the time pop-up of a date-time
  bool numberView = false;    // the digits field
  bool operator==(const ReformatColumnVisibility&) const = default;
};

/// reformatColumnOperationWindow. Only the format pop-ups of the selected kind are stored.
struct ReformatColumnForm {
  bool useInvalidString = false;      // IntArg1 bit 1
  std::int64_t reformatAsTag = windowDefaults::reformatKind;  // IntArg2: reformatAs
  std::int64_t dateTag = windowDefaults::reformatFormat;      // IntArg3 of a date: formats 1 to 5
  std::int64_t timeTag = windowDefaults::reformatFormat;      // IntArg3 of a time: formats 1 to 7
  std::int64_t dateTimeDateTag = windowDefaults::reformatFormat;      // IntArg3 of a date-time: formats 1 to 4
  std::int64_t dateTimeTimeTag = windowDefaults::reformatTimeFormat;  // IntArg4 of a date-time: formats 1 to 7
  std::string digitsToTheRight = "0"; // Arg5, as the number field's text
  std::string invalidString;          // Arg2
  ColumnTable columns;                // Arg1
  ReformatColumnVisibility visible;

  void prepareToAdd(const InputFileRecord* file);
  /// Selects the kind, then the format pop-ups of that kind only (the others keep theirs).
  void fill(const OperationRecord& record, const InputFileRecord* file);
  /// IntArg3 and IntArg4 are written only for the kinds that have them, so an edited
  /// Integer or Number record keeps its old format numbers; Arg5 is always written, as a number.
  void readInto(OperationRecord& record) const;
  /// The reformat-as pop-up changed to `tag`: shows the controls of that kind. A tag that
  /// names no kind leaves what is shown as it was.
  void reformatAsChanged(std::int64_t tag);
  bool controlsEnabled() const { return columns.hasSelection(); }
};

}  // namespace quarlo
