/*
 * Carries the settings of three column windows between their controls and an operation record.
 * Opening to add only reloads the column table; opening to edit decodes the record's arguments,
 * puts window defaults in place of absent ones and restores the selected columns. Reading back
 * changes an existing record in place, so arguments and flag bits without a control keep their
 * values. The table has to be reloaded before a stored list is selected, because reloading clears
 * the selection.
 */
#include "editor/ColumnOperationForms.h"

#include "editor/WindowControls.h"
#include "model/OperationArguments.h"
#include "model/OperationFlags.h"
#include "model/WindowDefaults.h"

namespace quarlo {

namespace {
using K = RecordKey;

std::int64_t flagsOf(const ColumnEditArguments& a) { return a.flags.value_or(windowDefaults::flags); }

// Starts from the flags already in the record, or the window default when it has none, so that
// only the bit in `mask` changes. With IntArg1 at 4 and mask 1, on stores 5 and off stores 4.
void storeFlag(OperationRecord& record, std::int64_t mask, bool on) {
  record.set(K::IntArg1, withFlag(flagsOf(ColumnEditArguments::read(record)), mask, on));
}
}  // namespace

void TrimColumnForm::prepareToAdd(const InputFileRecord* file) { columns.reload(file); }

void TrimColumnForm::fill(const OperationRecord& record, const InputFileRecord* file) {
  const ColumnEditArguments a = ColumnEditArguments::read(record);
  caseSensitive = flag::isSet(flagsOf(a), flag::CaseSensitive);
  selectPopUpTag(trimWhatTag, a.type.value_or(windowDefaults::editType), 0, 3);
  selectPopUpTag(trimFromTag, a.fromWhereOrFormat.value_or(windowDefaults::trimFromWhere), 0, 2);
  text = orEmpty(a.text);
  columns.reload(file);
  columns.selectColumnList(orEmpty(a.columns));
}

void TrimColumnForm::readInto(OperationRecord& record) const {
  storeFlag(record, flag::CaseSensitive, caseSensitive);
  record.set(K::IntArg2, trimWhatTag);
  record.set(K::IntArg3, trimFromTag);
  record.set(K::Arg2, text);
  record.set(K::Arg1, columns.columnList());
}

void ReplaceColumnForm::prepareToAdd(const InputFileRecord* file) { columns.reload(file); }

void ReplaceColumnForm::fill(const OperationRecord& record, const InputFileRecord* file) {
  const ColumnEditArguments a = ColumnEditArguments::read(record);
  caseSensitive = flag::isSet(flagsOf(a), flag::CaseSensitive);
  selectPopUpTag(typeTag, a.type.value_or(windowDefaults::editType), 0, 1);
  // The arguments reader is shared by the column edits: what it calls text and replacement, Arg2
  // and Arg3, are here the text to find and the text to put in its place.
  what = orEmpty(a.text);
  with = orEmpty(a.replacement);
  columns.reload(file);
  columns.selectColumnList(orEmpty(a.columns));
}

void ReplaceColumnForm::readInto(OperationRecord& record) const {
  storeFlag(record, flag::CaseSensitive, caseSensitive);
  record.set(K::IntArg2, typeTag);
  record.set(K::Arg2, what);
  record.set(K::Arg3, with);
  record.set(K::Arg1, columns.columnList());
}

void ReformatColumnForm::prepareToAdd(const InputFileRecord* file) { columns.reload(file); }

void ReformatColumnForm::fill(const OperationRecord& record, const InputFileRecord* file) {
  const ColumnEditArguments a = ColumnEditArguments::read(record);
  useInvalidString = flag::isSet(flagsOf(a), flag::UseReplacementText);
  selectPopUpTag(reformatAsTag, a.type.value_or(windowDefaults::reformatKind), reformatAs::Date, reformatAs::Number);
  // IntArg3 is one number whose meaning depends on the kind, so its valid range does too: 5 is a
  // date format, but lies past the 4 dates offered for a date-time.
  const std::int64_t format = a.fromWhereOrFormat.value_or(windowDefaults::reformatFormat);
  // Switches on the pop-up's tag after the selection above, not on the stored type, so the format
  // goes to the kind the window really shows.
  switch (reformatAsTag) {
    case reformatAs::Date: selectPopUpTag(dateTag, format, 1, 5); break;
    case reformatAs::Time: selectPopUpTag(timeTag, format, 1, 7); break;
    case reformatAs::DateTime:
      selectPopUpTag(dateTimeDateTag, format, 1, 4);
      selectPopUpTag(dateTimeTimeTag, a.timeFormat.value_or(windowDefaults::reformatTimeFormat), 1, 7);
      break;
    default: break;
  }
  // The shown controls follow the pop-up, also when filling.
  reformatAsChanged(reformatAsTag);
  digitsToTheRight = numberFieldText(a.digits.value_or(windowDefaults::reformatDigits));
  invalidString = orEmpty(a.text);
  columns.reload(file);
  columns.selectColumnList(orEmpty(a.columns));
}

void ReformatColumnForm::readInto(OperationRecord& record) const {
  storeFlag(record, flag::UseReplacementText, useInvalidString);
  record.set(K::IntArg2, reformatAsTag);
  // Turning a date-time record into a date overwrites IntArg3 but leaves the old time format in
  // IntArg4.
  switch (reformatAsTag) {
    case reformatAs::Date: record.set(K::IntArg3, dateTag); break;
    case reformatAs::Time: record.set(K::IntArg3, timeTag); break;
    case reformatAs::DateTime:
      record.set(K::IntArg3, dateTimeDateTag);
      record.set(K::IntArg4, dateTimeTimeTag);
      break;
    default: break;
  }
  record.set(K::Arg5, numberFieldValue(digitsToTheRight));
  record.set(K::Arg2, invalidString);
  record.set(K::Arg1, columns.columnList());
}

// The tag is passed by value, so fill can hand in `reformatAsTag` itself although the first
// statement may write to that member.
void ReformatColumnForm::reformatAsChanged(std::int64_t tag) {
  selectPopUpTag(reformatAsTag, tag, reformatAs::Date, reformatAs::Number);
  switch (tag) {
    // The five values follow the field order of ReformatColumnVisibility: label, date, time,
    // date-time view, digits. Reordering the fields there would silently show the wrong controls.
    case reformatAs::Date: visible = {true, true, false, false, false}; break;
    case reformatAs::Time: visible = {true, false, true, false, false}; break;
    case reformatAs::DateTime: visible = {true, false, false, true, false}; break;
    case reformatAs::Integer: visible = {false, false, false, false, false}; break;
    case reformatAs::Number: visible = {true, false, false, false, true}; break;
    default: break;
  }
}

}  // namespace quarlo
