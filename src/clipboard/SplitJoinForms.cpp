// Filling and reading the Split and Join forms.
#include "clipboard/SplitJoinForms.h"

#include "model/OperationArguments.h"
#include "model/OperationCode.h"
#include "model/OperationFlags.h"
#include "model/TextEscapes.h"
#include "model/WindowDefaults.h"

namespace quarlo {

using K = RecordKey;

// Turns the record's real characters back into typed escapes, the reverse of what record() does,
// so a separator can be edited in its box and decoded again on Done.
void SplitForm::fill(const OperationRecord& remembered) {
  const InitialArguments a = InitialArguments::read(remembered);
  lineSeparator = replaceWithBackslashedCharacters(orEmpty(a.lineSeparator));
  columnSeparator = replaceWithBackslashedCharacters(orEmpty(a.columnSeparator));
  // Only this one bit of the word is looked at: a remembered 49 (1 + 16 + 32) turns the checkbox
  // on, 17 leaves it off.
  removeQuotes = flag::isSet(a.flags.value_or(windowDefaults::flags), flag::RemoveQuotes);
}

OperationRecord SplitForm::record() const {
  OperationRecord split(op::Split);
  // Switching a split off blanks its separator in the record only; the form keeps the typed text,
  // but a later fill() from this record empties the box.
  split.set(K::Arg1, splitClipboardIntoLines ? replaceBackslashedCharacters(lineSeparator) : std::string());
  split.set(K::Arg2, splitLinesIntoColumns ? replaceBackslashedCharacters(columnSeparator) : std::string());
  // Lines and Remove quotes without columns give 1 | 32 = 33.
  split.set(K::IntArg1, (splitClipboardIntoLines ? flag::SplitLines : 0) |
                            (splitLinesIntoColumns ? flag::SplitColumns : 0) |
                            (removeQuotes ? flag::RemoveQuotes : 0));
  return split;
}

void JoinForm::fill(const OperationRecord& remembered) {
  const FinalArguments a = FinalArguments::read(remembered);
  lineSeparator = replaceWithBackslashedCharacters(orEmpty(a.lineSeparator));
  columnSeparator = replaceWithBackslashedCharacters(orEmpty(a.columnSeparator));
  // The window writes the word as 0 or 1 and takes back only a 1.
  addQuotes = a.flags.value_or(windowDefaults::flags) == flag::AddQuotes;
}

OperationRecord JoinForm::record() const {
  OperationRecord join(op::Join);
  // With no checkbox to gate them, both separators are written as typed, so an empty box yields an
  // empty argument.
  join.set(K::Arg1, replaceBackslashedCharacters(lineSeparator));
  join.set(K::Arg2, replaceBackslashedCharacters(columnSeparator));
  join.set(K::IntArg1, addQuotes ? flag::AddQuotes : std::int64_t{0});
  return join;
}

}  // namespace quarlo
