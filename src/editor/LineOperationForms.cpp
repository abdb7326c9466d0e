#include "editor/LineOperationForms.h"

#include "editor/WindowControls.h"
#include "model/Localized.h"
#include "model/OperationFlags.h"

namespace quarlo {

namespace {
using K = RecordKey;

void storeCaseSensitive(OperationRecord& record, bool on) {
  record.set(K::IntArg1, withFlag(record.intValue(K::IntArg1, 0), flag::CaseSensitive, on));
}
}  // namespace

void ReplaceCharacterForm::fill(const OperationRecord& record) {
  selectPopUpTag(typeTag, record.intValue(K::IntArg2, 0), 0, 2);
  what = record.textValue(K::Arg1);
  with = record.textValue(K::Arg2);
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
  caseSensitive = record.hasFlag(K::IntArg1, flag::CaseSensitive);
  const std::int64_t type = record.intValue(K::IntArg2, 0);
  selectPopUpTag(skipIfTag, type, 0, 5);
  text = record.textValue(K::Arg1);
  placeholder = skipLinePlaceholder(type);
}

void SkipLineForm::readInto(OperationRecord& record) const {
  storeCaseSensitive(record, caseSensitive);
  record.set(K::IntArg2, skipIfTag);
  record.set(K::Arg1, text);
}

void SkipLineForm::skipTypeChanged(std::int64_t tag) {
  selectPopUpTag(skipIfTag, tag, 0, 5);
  placeholder = skipLinePlaceholder(skipIfTag);
}

void TrimLineForm::fill(const OperationRecord& record) {
  caseSensitive = record.hasFlag(K::IntArg1, flag::CaseSensitive);
  selectPopUpTag(trimWhatTag, record.intValue(K::IntArg2, 0), 0, 3);
  selectPopUpTag(trimFromTag, record.intValue(K::IntArg3, 0), 0, 2);
  text = record.textValue(K::Arg1);
}

void TrimLineForm::readInto(OperationRecord& record) const {
  storeCaseSensitive(record, caseSensitive);
  record.set(K::IntArg2, trimWhatTag);
  record.set(K::IntArg3, trimFromTag);
  record.set(K::Arg1, text);
}

void ReplaceLineForm::fill(const OperationRecord& record) {
  caseSensitive = record.hasFlag(K::IntArg1, flag::CaseSensitive);
  selectPopUpTag(typeTag, record.intValue(K::IntArg2, 0), 0, 1);
  what = record.textValue(K::Arg1);
  with = record.textValue(K::Arg2);
}

void ReplaceLineForm::readInto(OperationRecord& record) const {
  storeCaseSensitive(record, caseSensitive);
  record.set(K::IntArg2, typeTag);
  record.set(K::Arg1, what);
  record.set(K::Arg2, with);
}

void JoinLinesForm::fill(const OperationRecord& record) {
  numberToJoin = numberFieldText(record.intValue(K::IntArg1, 0));
  separator = record.textValue(K::Arg1);
}

void JoinLinesForm::readInto(OperationRecord& record) const {
  record.set(K::IntArg1, numberFieldValue(numberToJoin));
  record.set(K::Arg1, separator);
}

void JoinLinesForm::prepareToAdd() { numberToJoin = numberFieldText(0); }

std::size_t expectedColumnCount(const InputFileRecord& file) {
  return file.expectedColumnsInLine ? file.expectedColumnsInLine->size() : 0;
}

void SetNumberOfColumnsForm::fill(const OperationRecord& record, const InputFileRecord* file) {
  const auto found = static_cast<std::int64_t>(file ? expectedColumnCount(*file) : 0);
  requiredNumberOfColumns = numberFieldText(record.intValue(K::IntArg1, found));
  textForAddedColumns = record.textValue(K::Arg1);
}

void SetNumberOfColumnsForm::readInto(OperationRecord& record) const {
  record.set(K::IntArg1, numberFieldValue(requiredNumberOfColumns));
  record.set(K::Arg1, textForAddedColumns);
}

void SetNumberOfColumnsForm::prepareToAdd(const InputFileRecord* file) {
  if (file) requiredNumberOfColumns = numberFieldText(static_cast<std::int64_t>(expectedColumnCount(*file)));
}

}  // namespace quarlo
