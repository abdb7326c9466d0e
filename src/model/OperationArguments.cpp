// Reading each family's arguments by the shared reading rules of OperationRecord.
#include "model/OperationArguments.h"

namespace quarlo {

namespace {
using K = RecordKey;
}  // namespace

// The values fill the struct by position, so their order here must match the field order in the
// header. Swapping two of the same type would still compile and silently exchange their meanings;
// the same holds for each read below.
InitialArguments InitialArguments::read(const OperationRecord& r) {
  return {r.intArgument(K::IntArg1), r.intArgument(K::IntArg2), r.textArgument(K::Arg1), r.textArgument(K::Arg2)};
}

FinalArguments FinalArguments::read(const OperationRecord& r) {
  return {r.intArgument(K::IntArg1), r.intArgument(K::IntArg2), r.intArgument(K::IntArg3),
          r.textArgument(K::Arg1),   r.textArgument(K::Arg2),   r.textArgument(K::Arg3),
          r.textArgument(K::Arg4)};
}

// Starts at IntArg2, so the first field, kind, does not come from IntArg1.
ReplaceCharacterArguments ReplaceCharacterArguments::read(const OperationRecord& r) {
  return {r.intArgument(K::IntArg2), r.textArgument(K::Arg1), r.textArgument(K::Arg2)};
}

LineEditArguments LineEditArguments::read(const OperationRecord& r) {
  return {r.intArgument(K::IntArg1), r.intArgument(K::IntArg2), r.intArgument(K::IntArg3),
          r.textArgument(K::Arg1), r.textArgument(K::Arg2)};
}

ColumnEditArguments ColumnEditArguments::read(const OperationRecord& r) {
  // Arg5 goes through the integer reading although it is a text key: a stored "2" gives 2, and
  // "abc" gives nullopt.
  return {r.intArgument(K::IntArg1), r.intArgument(K::IntArg2), r.intArgument(K::IntArg3),
          r.intArgument(K::IntArg4), r.intArgument(K::Arg5),    r.textArgument(K::Arg1),
          r.textArgument(K::Arg2),   r.textArgument(K::Arg3)};
}

JoinLinesArguments JoinLinesArguments::read(const OperationRecord& r) {
  return {r.intArgument(K::IntArg1), r.textArgument(K::Arg1)};
}

ColumnOrderArguments ColumnOrderArguments::read(const OperationRecord& r) {
  return {r.textArgument(K::Arg1), r.textArgument(K::Arg2)};
}

ColumnCountArguments ColumnCountArguments::read(const OperationRecord& r) {
  return {r.intArgument(K::IntArg1), r.textArgument(K::Arg1)};
}

// The cell string comes from Arg2 here, while ColumnEditArguments takes its own from Arg1.
FillCellsArguments FillCellsArguments::read(const OperationRecord& r) {
  return {r.intArgument(K::IntArg1), r.textArgument(K::Arg1), r.textArgument(K::Arg2)};
}

// A count stored in Arg1 as the integer 3 arrives as the text "3", since textArgument converts it.
GridArguments GridArguments::read(const OperationRecord& r) {
  return {r.intArgument(K::IntArg1), r.intArgument(K::IntArg2), r.textArgument(K::Arg1), r.textArgument(K::Arg2)};
}

}  // namespace quarlo
