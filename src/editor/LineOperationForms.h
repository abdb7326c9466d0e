// The windows of the operations on characters and whole lines (Replace Character, Skip,
// Trim, Replace and Join Lines) and the shared Set Number of Columns window, as plain forms:
// what their controls hold, filled from a record to edit it and read back into a record.
// A form keeps its contents between uses; adding changes only what prepareToAdd says.
// Reading starts from the record being edited (or one holding only Code when adding) and
// replaces only the flag bits the window owns.
#pragma once

#include <cstdint>
#include <string>

#include "model/InputFileRecord.h"
#include "model/OperationRecord.h"

namespace quarlo {

/// replaceCharacterOperationWindow. The character list is kept as typed (escapes unexpanded).
struct ReplaceCharacterForm {
  std::int64_t typeTag = 0;  // IntArg2: 0 listed characters, 1 ASCII control, 2 uncommon
  std::string what;          // Arg1
  std::string with;          // Arg2

  void fill(const OperationRecord& record);
  /// The window owns no flag bits: an edited record gets IntArg1 0, a new one none.
  void readInto(OperationRecord& record, bool editing) const;
};

/// skipLineOperationWindow.
struct SkipLineForm {
  bool caseSensitive = false;  // IntArg1 bit 1
  std::int64_t skipIfTag = 0;  // IntArg2: 0 if blank ... 5 if matches regular expression
  std::string text;            // Arg1
  std::string placeholder;     // the text field's placeholder, which follows the skip type

  void fill(const OperationRecord& record);
  void readInto(OperationRecord& record) const;
  /// The skip-type pop-up changed to `tag`: line numbers (2) show the list syntax as the
  /// placeholder, the other types none.
  void skipTypeChanged(std::int64_t tag);
};

/// The placeholder of the Skip Line text field for skip type `type`: empty for 0, 1, 3, 4
/// and 5, the localized "1, 2, 5 - 8" for line numbers and any other type.
std::string skipLinePlaceholder(std::int64_t type);

/// trimLineOperationWindow.
struct TrimLineForm {
  bool caseSensitive = false;   // IntArg1 bit 1
  std::int64_t trimWhatTag = 0; // IntArg2: 0 string, 1 characters, 2 whitespace, 3 regex
  std::int64_t trimFromTag = 0; // IntArg3: 0 both sides, 1 start, 2 end
  std::string text;             // Arg1

  void fill(const OperationRecord& record);
  void readInto(OperationRecord& record) const;
};

/// replaceLineOperationWindow.
struct ReplaceLineForm {
  bool caseSensitive = false;  // IntArg1 bit 1
  std::int64_t typeTag = 0;    // IntArg2: 0 string, 1 regular expression
  std::string what;            // Arg1
  std::string with;            // Arg2

  void fill(const OperationRecord& record);
  void readInto(OperationRecord& record) const;
};

/// joinLinesOperationWindow. The separator is taken as typed, without escapes.
struct JoinLinesForm {
  std::string numberToJoin = "0";  // IntArg1, as the number field's text
  std::string separator;           // Arg1

  void fill(const OperationRecord& record);
  /// IntArg1 is the integer value of the number field (0 for "abc").
  void readInto(OperationRecord& record) const;
  /// Opening to add starts the count at 0; the separator stays as last used.
  void prepareToAdd();
};

/// The number of columns the last run found in `file` (0 when it has found none).
std::size_t expectedColumnCount(const InputFileRecord& file);

/// setNumberOfColumnsOperationWindow, shared by Set Initial and Set Final Number of Columns.
struct SetNumberOfColumnsForm {
  std::string requiredNumberOfColumns = "0";  // IntArg1, as the number field's text
  std::string textForAddedColumns;            // Arg1

  /// `file` is the selected input file when exactly one is selected, else null; a record
  /// without IntArg1 shows that file's column count (0 without a file).
  void fill(const OperationRecord& record, const InputFileRecord* file);
  void readInto(OperationRecord& record) const;
  /// With exactly one input file selected (`file` not null) the count starts at its number
  /// of columns; otherwise the field keeps its last contents.
  void prepareToAdd(const InputFileRecord* file);
};

}  // namespace quarlo
