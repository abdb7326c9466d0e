// The Split and Join windows of the clipboard data window as plain forms: what their controls
// hold, filled from the record each remembers under ClipboardDataLastKey and read into the
// record Done performs. Separators are kept in their typed form (backslash escapes), as the
// separator boxes show them; the records hold the real characters.
#pragma once

#include <string>

#include "model/OperationRecord.h"

namespace quarlo {

/// clipboardDataSplitWindow.
struct SplitForm {
  // The two split checkboxes are not remembered: they keep the state the user left them in.
  bool splitClipboardIntoLines = true;
  bool splitLinesIntoColumns = true;
  std::string lineSeparator;    // typed form of Arg1
  std::string columnSeparator;  // typed form of Arg2
  bool removeQuotes = false;    // flag 32 of IntArg1

  /// Fills the separators and Remove quotes from the remembered record (an empty record, when
  /// there is none, empties them and turns Remove quotes off).
  void fill(const OperationRecord& remembered);
  /// The Split record (102): each separator decoded, or empty when its checkbox is off, and
  /// IntArg1 the flags word of the three checkboxes (1 lines, 16 columns, 32 remove quotes),
  /// which the operation's description reads as well as the Split itself.
  OperationRecord record() const;
};

/// clipboardDataJoinWindow.
struct JoinForm {
  std::string lineSeparator;    // typed form of Arg1
  std::string columnSeparator;  // typed form of Arg2
  bool addQuotes = false;       // IntArg1: 1 on, 0 off

  void fill(const OperationRecord& remembered);
  /// The Join record (902) of the decoded separators and the checkbox.
  OperationRecord record() const;
};

}  // namespace quarlo
