/*
 * Fills the windows of a pipeline's first and last operation from a record and writes the controls
 * back. Separators are escaped on the way in and decoded on the way out, and encodings pass
 * through pop-up tags, so each fill and readInto must stay a matching pair. Updates are routed by
 * the record's code, with a special path that protects output names when several files are edited
 * together. A separate lookup finds the encoding for the preview.
 */
#include "editor/InitialFinalOperationForms.h"

#include "editor/EncodingTags.h"
#include "editor/WindowControls.h"
#include "engine/RunDefaults.h"
#include "model/OperationArguments.h"
#include "model/OperationCode.h"
#include "model/OperationFlags.h"
#include "model/WindowDefaults.h"
#include "model/TextEscapes.h"

namespace quarlo {

namespace {
using K = RecordKey;
}  // namespace

void InitialOperationForm::fill(const OperationRecord& record) {
  const InitialArguments a = InitialArguments::read(record);
  const std::int64_t flags = a.flags.value_or(windowDefaults::flags);
  splitContentsIntoLines = flag::isSet(flags, flag::SplitLines);
  splitLinesIntoColumns = flag::isSet(flags, flag::SplitColumns);
  removeQuotes = flag::isSet(flags, flag::RemoveQuotes);
  decodeAsTag = tagForEncodingCode(a.encoding.value_or(windowDefaults::decodeEncoding));
  lineSeparator = replaceWithBackslashedCharacters(orEmpty(a.lineSeparator));
  columnSeparator = replaceWithBackslashedCharacters(orEmpty(a.columnSeparator));
}

void InitialOperationForm::readInto(OperationRecord& record) const {
  // Begins with the stored flags so that bits without a control survive. If IntArg1 is 51 (1 + 2 +
  // 16 + 32) and only quote removal stays ticked, bits 1 and 16 are cleared and 34 is stored.
  std::int64_t flags = InitialArguments::read(record).flags.value_or(windowDefaults::flags);
  flags = withFlag(flags, flag::SplitLines, splitContentsIntoLines);
  flags = withFlag(flags, flag::SplitColumns, splitLinesIntoColumns);
  flags = withFlag(flags, flag::RemoveQuotes, removeQuotes);
  record.set(K::IntArg1, flags);
  record.set(K::IntArg2, encodingCodeForTag(decodeAsTag));
  // The record holds the real characters, the form their escaped spelling. Storing the form's text
  // directly would make the backslashes part of the separator.
  record.set(K::Arg1, replaceBackslashedCharacters(lineSeparator));
  record.set(K::Arg2, replaceBackslashedCharacters(columnSeparator));
}

void FinalOperationForm::fill(const OperationRecord& record) {
  const FinalArguments a = FinalArguments::read(record);
  const std::int64_t flags = a.flags.value_or(windowDefaults::flags);
  addQuotes = flag::isSet(flags, flag::AddQuotes);
  addLineSeparator = flag::isSet(flags, flag::LeadingSeparator);
  encodeAsTag = tagForEncodingCode(a.encoding.value_or(windowDefaults::encodeEncoding));
  lineSeparator = replaceWithBackslashedCharacters(orEmpty(a.lineSeparator));
  columnSeparator = replaceWithBackslashedCharacters(orEmpty(a.columnSeparator));
  fileName = orEmpty(a.fileName);
  // An edit mark left from an earlier filling would make an update of several files give them all
  // this one name.
  fileNameEdited = false;
  selectPopUpTag(writeModeTag, a.writeMode.value_or(windowDefaults::outputWriteMode), writeMode::CreateNew,
                 writeMode::Append);
}

void FinalOperationForm::readInto(OperationRecord& record) const {
  std::int64_t flags = FinalArguments::read(record).flags.value_or(windowDefaults::flags);
  flags = withFlag(flags, flag::AddQuotes, addQuotes);
  flags = withFlag(flags, flag::LeadingSeparator, addLineSeparator);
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
  // Only the final operation has an output name to protect; other records take the ordinary path.
  if (record.code() != op::Final) {
    updateOperationDictionary(record, initial, final);
    return;
  }
  std::optional<RecordValue> ownName;
  // Copied before readInto, which overwrites Arg4 with the name in the window. If the window shows
  // a.csv and this record holds b.csv, the record takes over the other settings and then gets
  // b.csv back.
  if (const RecordValue* name = record.get(K::Arg4)) ownName = *name;
  final.readInto(record);
  if (final.fileNameEdited) return;
  if (ownName) {
    record.set(K::Arg4, std::move(*ownName));
  } else {
    // A record that had no name must end without one, not with the first file's name.
    record.remove(K::Arg4);
  }
}

std::int64_t stringEncodingForSelectedFinalOperation(const std::vector<InputFileRecord>& inputFiles,
                                                     const IndexSet& selectedFileIndexes) {
  // The preview writes as a run would, so a missing encoding is the run's.
  constexpr std::int64_t kDefault = runDefaults::encodeEncoding;
  if (selectedFileIndexes.count() != 1) return kDefault;
  const std::uint64_t index = *selectedFileIndexes.firstIndex();
  // The selection is kept apart from the file list, so its index is checked before use.
  if (index >= inputFiles.size()) return kDefault;
  const std::vector<OperationRecord>& operations = inputFiles[index].operations;
  // With fewer than two records, the last one cannot be a final operation that follows an initial
  // one, and back() on an empty list would be undefined.
  if (operations.size() < 2) return kDefault;
  // The last record is taken as the final operation by position; its code is not checked.
  return FinalArguments::read(operations.back()).encoding.value_or(kDefault);
}

}  // namespace quarlo
