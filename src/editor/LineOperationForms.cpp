/*
 * Moves operation settings between records and the values held by window controls. Each fill
 * decodes a record through its argument reader, puts a default in place of a missing number and an
 * empty text in place of a missing string, and each readInto writes the same keys back. Forms with
 * a case option change one bit of the stored flags, so the record passed to readInto must already
 * carry the flags that are to survive. Counts are held as text while the window is open and become
 * integers only when they are read back.
 */
#include "editor/LineOperationForms.h"

#include "editor/WindowControls.h"
#include "model/Localized.h"
#include "model/OperationArguments.h"
#include "model/OperationFlags.h"
#include "model/WindowDefaults.h"

namespace quarlo {

namespace {
using K = RecordKey;

bool caseSensitiveIn(const IntArgument& flags) {
  return flag::isSet(flags.value_or(windowDefaults::flags), flag::CaseSensitive);
}

// The current flags are read from the record before they are written back, so only the case bit
// changes. A record without flags starts from the window default.
void storeCaseSensitive(OperationRecord& record, bool on) {
  const IntArgument flags = LineEditArguments::read(record).flags;
  record.set(K::IntArg1, withFlag(flags.value_or(windowDefaults::flags), flag::CaseSensitive, on));
}
}  // namespace

void ReplaceCharacterForm::fill(const OperationRecord& record) {
  const ReplaceCharacterArguments a = ReplaceCharacterArguments::read(record);
  // Pop-up values pass through selectPopUpTag with the lowest and highest tag the pop-up has, here
  // 0 to 2, instead of being assigned directly.
  selectPopUpTag(typeTag, a.kind.value_or(windowDefaults::replaceCharacterKind), 0, 2);
  what = orEmpty(a.characters);
  with = orEmpty(a.replacement);
}

void ReplaceCharacterForm::readInto(OperationRecord& record, bool editing) const {
  if (editing) record.set(K::IntArg1, std::int64_t{0});
  record.set(K::IntArg2, typeTag);
  record.set(K::Arg1, what);
  record.set(K::Arg2, with);
}

std::string skipLinePlaceholder(std::int64_t type) {
  switch (type) {
    case 0: case 1: case 3: case 4: case 5: return std::string();
    default: return localized("1, 2, 5 - 8");
  }
}

void SkipLineForm::fill(const OperationRecord& record) {
  const LineEditArguments a = LineEditArguments::read(record);
  caseSensitive = caseSensitiveIn(a.flags);
  const std::int64_t type = a.type.value_or(windowDefaults::editType);
  selectPopUpTag(skipIfTag, type, 0, 5);
  text = orEmpty(a.text);
  // The placeholder follows the record's type value itself, which goes through the default case
  // for type 2 or any number outside 0 to 5.
  placeholder = skipLinePlaceholder(type);
}

void SkipLineForm::readInto(OperationRecord& record) const {
  storeCaseSensitive(record, caseSensitive);
  record.set(K::IntArg2, skipIfTag);
  record.set(K::Arg1, text);
}

// The placeholder is worked out from skipIfTag after the selection, not from the incoming tag, so
// it matches what the pop-up holds. The typed text is left alone when the type changes.
void SkipLineForm::skipTypeChanged(std::int64_t tag) {
  selectPopUpTag(skipIfTag, tag, 0, 5);
  placeholder = skipLinePlaceholder(skipIfTag);
}

void TrimLineForm::fill(const OperationRecord& record) {
  const LineEditArguments a = LineEditArguments::read(record);
  caseSensitive = caseSensitiveIn(a.flags);
  selectPopUpTag(trimWhatTag, a.type.value_or(windowDefaults::editType), 0, 3);
  selectPopUpTag(trimFromTag, a.fromWhere.value_or(windowDefaults::trimFromWhere), 0, 2);
  text = orEmpty(a.text);
}

void TrimLineForm::readInto(OperationRecord& record) const {
  storeCaseSensitive(record, caseSensitive);
  record.set(K::IntArg2, trimWhatTag);
  record.set(K::IntArg3, trimFromTag);
  record.set(K::Arg1, text);
}

void ReplaceLineForm::fill(const OperationRecord& record) {
  const LineEditArguments a = LineEditArguments::read(record);
  caseSensitive = caseSensitiveIn(a.flags);
  selectPopUpTag(typeTag, a.type.value_or(windowDefaults::editType), 0, 1);
  what = orEmpty(a.text);
  with = orEmpty(a.replacement);
}

void ReplaceLineForm::readInto(OperationRecord& record) const {
  storeCaseSensitive(record, caseSensitive);
  record.set(K::IntArg2, typeTag);
  record.set(K::Arg1, what);
  record.set(K::Arg2, with);
}

void JoinLinesForm::fill(const OperationRecord& record) {
  const JoinLinesArguments a = JoinLinesArguments::read(record);
  // The count is turned into field text here and parsed again by numberFieldValue in readInto, so
  // the form can hold text that is not a number while the user types.
  numberToJoin = numberFieldText(a.count.value_or(windowDefaults::linesToJoin));
  separator = orEmpty(a.separator);
}

void JoinLinesForm::readInto(OperationRecord& record) const {
  record.set(K::IntArg1, numberFieldValue(numberToJoin));
  record.set(K::Arg1, separator);
}

void JoinLinesForm::prepareToAdd() { numberToJoin = numberFieldText(windowDefaults::linesToJoin); }

// A file whose column list is absent counts as 0, the same as one whose list is empty.
std::size_t expectedColumnCount(const InputFileRecord& file) {
  return file.expectedColumnsInLine ? file.expectedColumnsInLine->size() : 0;
}

void SetNumberOfColumnsForm::fill(const OperationRecord& record, const InputFileRecord* file) {
  const ColumnCountArguments a = ColumnCountArguments::read(record);
  // The file's count is only a fallback for a record without one. A record that stores 6 shows 6
  // even if the file has 4 columns; without a stored count it shows 4.
  const std::int64_t found =
      file ? static_cast<std::int64_t>(expectedColumnCount(*file)) : windowDefaults::columnCountWithoutFile;
  requiredNumberOfColumns = numberFieldText(a.count.value_or(found));
  textForAddedColumns = orEmpty(a.text);
}

void SetNumberOfColumnsForm::readInto(OperationRecord& record) const {
  record.set(K::IntArg1, numberFieldValue(requiredNumberOfColumns));
  record.set(K::Arg1, textForAddedColumns);
}

void SetNumberOfColumnsForm::prepareToAdd(const InputFileRecord* file) {
  // Only the count is replaced; the text for added columns keeps what it last held, with or
  // without a file.
  if (file) requiredNumberOfColumns = numberFieldText(static_cast<std::int64_t>(expectedColumnCount(*file)));
}

}  // namespace quarlo
