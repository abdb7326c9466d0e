// Preparing the operation windows to add and to edit, and reading them back into records.
#include "editor/OperationWindows.h"

#include "editor/WindowControls.h"
#include "engine/OutputFile.h"
#include "engine/PipelineChecks.h"
#include "model/Localized.h"
#include "model/OperationCode.h"
#include "model/RegularExpressionCheck.h"

namespace quarlo {

// Carries operation records into the window forms and back. The code of a record selects its
// window here, and both directions switch on that window. Either prepare method loads the form and
// then sets the Done tag, which later tells an add from an edit. On Done, doneRefusal should be
// asked before newRecord or readIntoEdited, since those two read the form without checking it for
// the problems it reports.
std::optional<OperationWindow> operationWindowForCode(std::int64_t code) {
  switch (code) {
    case op::Initial: return OperationWindow::Initial;
    case op::Final: return OperationWindow::Final;
    case op::ReplaceCharacter: return OperationWindow::ReplaceCharacter;
    case op::SkipLine: return OperationWindow::SkipLine;
    case op::TrimLine: return OperationWindow::TrimLine;
    case op::ReplaceLine: return OperationWindow::ReplaceLine;
    case op::JoinLines: return OperationWindow::JoinLines;
    case op::TrimColumn: return OperationWindow::TrimColumn;
    case op::ReplaceColumn: return OperationWindow::ReplaceColumn;
    case op::ReformatColumn: return OperationWindow::ReformatColumn;
    // Two codes share this window, so the window alone does not identify the operation. The code
    // has to come from the Done tag when adding and from the record when editing.
    case op::SetInitialNumberOfColumns:
    case op::SetFinalNumberOfColumns: return OperationWindow::SetNumberOfColumns;
    case op::RearrangeColumns: return OperationWindow::RearrangeColumns;
    case op::JoinColumns: return OperationWindow::JoinColumns;
    default: return std::nullopt;
  }
}

// Initial and final operations do have windows, but only for editing, so they are turned away
// before any form or tag is touched. The column forms also receive the selected file, which may be
// null.
std::optional<OperationWindow> OperationWindows::prepareToAdd(std::int64_t code, const InputFileRecord* file) {
  const std::optional<OperationWindow> window = operationWindowForCode(code);
  if (!window || *window == OperationWindow::Initial || *window == OperationWindow::Final) return std::nullopt;
  switch (*window) {
    case OperationWindow::JoinLines: joinLines.prepareToAdd(); break;
    case OperationWindow::TrimColumn: trimColumn.prepareToAdd(file); break;
    case OperationWindow::ReplaceColumn: replaceColumn.prepareToAdd(file); break;
    case OperationWindow::ReformatColumn: reformatColumn.prepareToAdd(file); break;
    case OperationWindow::SetNumberOfColumns: setNumberOfColumns.prepareToAdd(file); break;
    case OperationWindow::RearrangeColumns: rearrangeColumns.prepareToAdd(file); break;
    case OperationWindow::JoinColumns: joinColumns.prepareToAdd(file); break;
    default: break;  // the other windows keep their last contents
  }
  // The full code is stored, not just a mark for adding, because it is what newRecord needs when
  // Done is clicked.
  doneButtonTag(*window) = code;
  return window;
}

// Unlike adding, this fills the form of every window from the record, so nothing typed for an
// earlier operation is relied on, and it accepts the initial and final operations.
std::optional<OperationWindow> OperationWindows::prepareToEdit(const OperationRecord& record,
                                                               const InputFileRecord* file) {
  const std::optional<OperationWindow> window = operationWindowForCode(record.code());
  if (!window) return std::nullopt;
  switch (*window) {
    case OperationWindow::Initial: initial.fill(record); break;
    case OperationWindow::Final: final.fill(record); break;
    case OperationWindow::ReplaceCharacter: replaceCharacter.fill(record); break;
    case OperationWindow::SkipLine: skipLine.fill(record); break;
    case OperationWindow::TrimLine: trimLine.fill(record); break;
    case OperationWindow::ReplaceLine: replaceLine.fill(record); break;
    case OperationWindow::JoinLines: joinLines.fill(record); break;
    case OperationWindow::TrimColumn: trimColumn.fill(record, file); break;
    case OperationWindow::ReplaceColumn: replaceColumn.fill(record, file); break;
    case OperationWindow::ReformatColumn: reformatColumn.fill(record, file); break;
    case OperationWindow::SetNumberOfColumns: setNumberOfColumns.fill(record, file); break;
    case OperationWindow::RearrangeColumns:
      // Leaving here skips the tag assignment below, so the Done tag keeps its earlier value. The
      // caller gets no window and must not show one.
      if (!rearrangeColumns.fill(record, file)) return std::nullopt;
      break;
    case OperationWindow::JoinColumns: joinColumns.fill(record, file); break;
  }
  // Replaces the code an earlier add may have left in the tag; otherwise Done would treat this
  // edit as another add.
  doneButtonTag(*window) = 0;
  return window;
}

// Starts from a record that holds only the code and lets the edit path fill it, so adding and
// editing share one reading of the forms. A code without a window gives back that bare record.
OperationRecord OperationWindows::newRecord(std::int64_t code) const {
  OperationRecord record(code);
  const std::optional<OperationWindow> window = operationWindowForCode(code);
  if (!window) return record;
  // This form's readInto takes a second argument, false for a new record and true in
  // readIntoEdited. It must return here, or the shared path would read the new record as an edited
  // one.
  if (*window == OperationWindow::ReplaceCharacter) {
    replaceCharacter.readInto(record, false);
    return record;
  }
  readIntoEdited(record);
  return record;
}

// The form is chosen by the record's own code, not by the window on screen, so the caller must
// pass the record that the window was prepared for.
void OperationWindows::readIntoEdited(OperationRecord& record) const {
  const std::optional<OperationWindow> window = operationWindowForCode(record.code());
  if (!window) return;
  switch (*window) {
    case OperationWindow::Initial:
    // Both forms are handed over in either case; only the record tells the function which of the
    // two operations it is updating.
    case OperationWindow::Final: updateOperationDictionary(record, initial, final); break;
    case OperationWindow::ReplaceCharacter: replaceCharacter.readInto(record, true); break;
    case OperationWindow::SkipLine: skipLine.readInto(record); break;
    case OperationWindow::TrimLine: trimLine.readInto(record); break;
    case OperationWindow::ReplaceLine: replaceLine.readInto(record); break;
    case OperationWindow::JoinLines: joinLines.readInto(record); break;
    case OperationWindow::TrimColumn: trimColumn.readInto(record); break;
    case OperationWindow::ReplaceColumn: replaceColumn.readInto(record); break;
    case OperationWindow::ReformatColumn: reformatColumn.readInto(record); break;
    case OperationWindow::SetNumberOfColumns: setNumberOfColumns.readInto(record); break;
    case OperationWindow::RearrangeColumns: rearrangeColumns.readInto(record); break;
    case OperationWindow::JoinColumns: joinColumns.readInto(record); break;
  }
}

// Reads only the form of the given window and changes nothing. It returns at most one refusal,
// with the alert's message first and its explanatory text second.
std::optional<std::pair<std::string, std::string>> OperationWindows::doneRefusal(OperationWindow window) const {
  if (window == OperationWindow::Final) {
    // An empty name is accepted without the folder check.
    if (final.fileName.empty() || isPlainFileName(final.fileName)) return std::nullopt;
    return std::make_pair(localized("Invalid Output File Name"),
                          localizedFormat("Output file name \"%@\" must not contain a folder.", {final.fileName}));
  }
  if (window == OperationWindow::SetNumberOfColumns) {
    // The field is turned into a number first, and the limit itself is judged by
    // columnCountProblem, whose text goes into the alert unchanged.
    const std::int64_t count = numberFieldValue(setNumberOfColumns.requiredNumberOfColumns);
    const std::optional<std::string> problem = columnCountProblem(localized("Set Number of Columns"), count);
    if (!problem) return std::nullopt;
    return std::make_pair(localized("Too Many Columns"), *problem);
  }
  // Points at the form's text only when its type tag selects a regular expression, and stays null
  // otherwise. The tags match the positions in the label tables: 5 for skipping, 3 for trimming, 1
  // for replacing. With trim type 1, "Characters", a text such as "(" is therefore never tested as
  // a pattern.
  const std::string* pattern = nullptr;
  switch (window) {
    case OperationWindow::SkipLine:
      if (skipLine.skipIfTag == 5) pattern = &skipLine.text;
      break;
    case OperationWindow::TrimLine:
      if (trimLine.trimWhatTag == 3) pattern = &trimLine.text;
      break;
    case OperationWindow::ReplaceLine:
      if (replaceLine.typeTag == 1) pattern = &replaceLine.what;
      break;
    case OperationWindow::TrimColumn:
      if (trimColumn.trimWhatTag == 3) pattern = &trimColumn.text;
      break;
    case OperationWindow::ReplaceColumn:
      if (replaceColumn.typeTag == 1) pattern = &replaceColumn.what;
      break;
    default:
      break;
  }
  // Null means that no regular expression is in use. An empty pattern is let through as well,
  // without being compiled.
  if (pattern == nullptr || pattern->empty()) return std::nullopt;
  const std::optional<std::string> problem = regularExpressionProblem(*pattern);
  if (!problem) return std::nullopt;
  return std::make_pair(localized("Invalid Regular Expression"),
                        localizedFormat("\"%@\" is not a valid regular expression: %@", {*pattern, *problem}));
}

}  // namespace quarlo
