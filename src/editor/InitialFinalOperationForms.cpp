#include "editor/InitialFinalOperationForms.h"

#include "editor/EncodingTags.h"
#include "editor/WindowControls.h"
#include "model/OperationCode.h"
#include "model/TextEscapes.h"

namespace quarlo {

namespace {
using K = RecordKey;
constexpr std::int64_t kSplitLines = 1, kSplitColumns = 16, kRemoveQuotes = 32;
constexpr std::int64_t kAddQuotes = 1, kAddLineSeparator = 2;
}  // namespace

void InitialOperationForm::fill(const OperationRecord& record) {
  splitContentsIntoLines = record.hasFlag(K::IntArg1, kSplitLines);
  splitLinesIntoColumns = record.hasFlag(K::IntArg1, kSplitColumns);
  removeQuotes = record.hasFlag(K::IntArg1, kRemoveQuotes);
  decodeAsTag = tagForEncodingCode(record.intValue(K::IntArg2, 0));
  lineSeparator = replaceWithBackslashedCharacters(record.textValue(K::Arg1));
  columnSeparator = replaceWithBackslashedCharacters(record.textValue(K::Arg2));
}

void InitialOperationForm::readInto(OperationRecord& record) const {
  std::int64_t flags = record.intValue(K::IntArg1, 0);
  flags = withFlag(flags, kSplitLines, splitContentsIntoLines);
  flags = withFlag(flags, kSplitColumns, splitLinesIntoColumns);
  flags = withFlag(flags, kRemoveQuotes, removeQuotes);
  record.set(K::IntArg1, flags);
  record.set(K::IntArg2, encodingCodeForTag(decodeAsTag));
  record.set(K::Arg1, replaceBackslashedCharacters(lineSeparator));
  record.set(K::Arg2, replaceBackslashedCharacters(columnSeparator));
}

void FinalOperationForm::fill(const OperationRecord& record) {
  addQuotes = record.hasFlag(K::IntArg1, kAddQuotes);
  addLineSeparator = record.hasFlag(K::IntArg1, kAddLineSeparator);
  encodeAsTag = tagForEncodingCode(record.intValue(K::IntArg2, 0));
  lineSeparator = replaceWithBackslashedCharacters(record.textValue(K::Arg1));
  columnSeparator = replaceWithBackslashedCharacters(record.textValue(K::Arg2));
  fileName = record.textValue(K::Arg4);
  fileNameEdited = false;
  selectPopUpTag(writeModeTag, record.intValue(K::IntArg3, 2), 1, 3);
}

void FinalOperationForm::readInto(OperationRecord& record) const {
  std::int64_t flags = record.intValue(K::IntArg1, 0);
  flags = withFlag(flags, kAddQuotes, addQuotes);
  flags = withFlag(flags, kAddLineSeparator, addLineSeparator);
  record.set(K::IntArg1, flags);
  record.set(K::IntArg2, encodingCodeForTag(encodeAsTag));
  record.set(K::Arg1, replaceBackslashedCharacters(lineSeparator));
  record.set(K::Arg2, replaceBackslashedCharacters(columnSeparator));
  record.set(K::Arg4, fileName);
  record.set(K::IntArg3, writeModeTag);
}

void updateOperationDictionary(OperationRecord& record, const InitialOperationForm& initial,
                               const FinalOperationForm& final) {
  if (record.code() == op::Final) final.readInto(record);
  else if (record.code() == op::Initial) initial.readInto(record);
}

void updateOperationDictionaryOfOneOfSeveralFiles(OperationRecord& record, const InitialOperationForm& initial,
                                                  const FinalOperationForm& final) {
  if (record.code() != op::Final) {
    updateOperationDictionary(record, initial, final);
    return;
  }
  std::optional<RecordValue> ownName;
  if (const RecordValue* name = record.get(K::Arg4)) ownName = *name;
  final.readInto(record);
  if (final.fileNameEdited) return;
  if (ownName) {
    record.set(K::Arg4, std::move(*ownName));
  } else {
    record.remove(K::Arg4);
  }
}

std::int64_t stringEncodingForSelectedFinalOperation(const std::vector<InputFileRecord>& inputFiles,
                                                     const IndexSet& selectedFileIndexes) {
  constexpr std::int64_t kDefault = 4;
  if (selectedFileIndexes.count() != 1) return kDefault;
  const std::uint64_t index = *selectedFileIndexes.firstIndex();
  if (index >= inputFiles.size()) return kDefault;
  const std::vector<OperationRecord>& operations = inputFiles[index].operations;
  if (operations.size() < 2) return kDefault;
  return operations.back().intValue(K::IntArg2, kDefault);
}

}  // namespace quarlo
