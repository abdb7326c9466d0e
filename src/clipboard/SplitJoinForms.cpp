// Filling and reading the Split and Join forms.
#include "clipboard/SplitJoinForms.h"

#include "model/OperationCode.h"
#include "model/OperationFlags.h"
#include "model/TextEscapes.h"

namespace quarlo {

using K = RecordKey;

void SplitForm::fill(const OperationRecord& remembered) {
  lineSeparator = replaceWithBackslashedCharacters(remembered.textValue(K::Arg1));
  columnSeparator = replaceWithBackslashedCharacters(remembered.textValue(K::Arg2));
  removeQuotes = remembered.hasFlag(K::IntArg1, flag::RemoveQuotes);
}

OperationRecord SplitForm::record() const {
  OperationRecord split(op::Split);
  split.set(K::Arg1, splitClipboardIntoLines ? replaceBackslashedCharacters(lineSeparator) : std::string());
  split.set(K::Arg2, splitLinesIntoColumns ? replaceBackslashedCharacters(columnSeparator) : std::string());
  split.set(K::IntArg1, (splitClipboardIntoLines ? flag::SplitLines : 0) |
                            (splitLinesIntoColumns ? flag::SplitColumns : 0) |
                            (removeQuotes ? flag::RemoveQuotes : 0));
  return split;
}

void JoinForm::fill(const OperationRecord& remembered) {
  lineSeparator = replaceWithBackslashedCharacters(remembered.textValue(K::Arg1));
  columnSeparator = replaceWithBackslashedCharacters(remembered.textValue(K::Arg2));
  addQuotes = remembered.intValue(K::IntArg1, 0) == 1;
}

OperationRecord JoinForm::record() const {
  OperationRecord join(op::Join);
  join.set(K::Arg1, replaceBackslashedCharacters(lineSeparator));
  join.set(K::Arg2, replaceBackslashedCharacters(columnSeparator));
  join.set(K::IntArg1, std::int64_t{addQuotes ? 1 : 0});
  return join;
}

}  // namespace quarlo
