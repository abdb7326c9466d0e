#include "editor/ColumnOperationForms.h"

#include "editor/WindowControls.h"
#include "model/OperationFlags.h"

namespace quarlo {

namespace {
using K = RecordKey;

void storeFlag(OperationRecord& record, std::int64_t mask, bool on) {
  record.set(K::IntArg1, withFlag(record.intValue(K::IntArg1, 0), mask, on));
}
}  // namespace

void TrimColumnForm::prepareToAdd(const InputFileRecord* file) { columns.reload(file); }

void TrimColumnForm::fill(const OperationRecord& record, const InputFileRecord* file) {
  caseSensitive = record.hasFlag(K::IntArg1, flag::CaseSensitive);
  selectPopUpTag(trimWhatTag, record.intValue(K::IntArg2, 0), 0, 3);
  selectPopUpTag(trimFromTag, record.intValue(K::IntArg3, 0), 0, 2);
  text = record.textValue(K::Arg2);
  columns.reload(file);
  columns.selectColumnList(record.textValue(K::Arg1));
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
  caseSensitive = record.hasFlag(K::IntArg1, flag::CaseSensitive);
  selectPopUpTag(typeTag, record.intValue(K::IntArg2, 0), 0, 1);
  what = record.textValue(K::Arg2);
  with = record.textValue(K::Arg3);
  columns.reload(file);
  columns.selectColumnList(record.textValue(K::Arg1));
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
  useInvalidString = record.hasFlag(K::IntArg1, flag::UseReplacementText);
  selectPopUpTag(reformatAsTag, record.intValue(K::IntArg2, 1), 1, 5);
  const std::int64_t format = record.intValue(K::IntArg3, 1);
  switch (reformatAsTag) {
    case 1: selectPopUpTag(dateTag, format, 1, 5); break;
    case 2: selectPopUpTag(timeTag, format, 1, 7); break;
    case 3:
      selectPopUpTag(dateTimeDateTag, format, 1, 4);
      selectPopUpTag(dateTimeTimeTag, record.intValue(K::IntArg4, 1), 1, 7);
      break;
    default: break;
  }
  // The shown controls follow the pop-up, also when filling.
  reformatAsChanged(reformatAsTag);
  digitsToTheRight = numberFieldText(record.intValue(K::Arg5, 0));
  invalidString = record.textValue(K::Arg2);
  columns.reload(file);
  columns.selectColumnList(record.textValue(K::Arg1));
}

void ReformatColumnForm::readInto(OperationRecord& record) const {
  storeFlag(record, flag::UseReplacementText, useInvalidString);
  record.set(K::IntArg2, reformatAsTag);
  switch (reformatAsTag) {
    case 1: record.set(K::IntArg3, dateTag); break;
    case 2: record.set(K::IntArg3, timeTag); break;
    case 3:
      record.set(K::IntArg3, dateTimeDateTag);
      record.set(K::IntArg4, dateTimeTimeTag);
      break;
    default: break;
  }
  record.set(K::Arg5, numberFieldValue(digitsToTheRight));
  record.set(K::Arg2, invalidString);
  record.set(K::Arg1, columns.columnList());
}

void ReformatColumnForm::reformatAsChanged(std::int64_t tag) {
  selectPopUpTag(reformatAsTag, tag, 1, 5);
  switch (tag) {
    case 1: visible = {true, true, false, false, false}; break;
    case 2: visible = {true, false, true, false, false}; break;
    case 3: visible = {true, false, false, true, false}; break;
    case 4: visible = {false, false, false, false, false}; break;
    case 5: visible = {true, false, false, false, true}; break;
    default: break;
  }
}

}  // namespace quarlo
