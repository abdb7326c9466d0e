// The title is the one the description gives for a record holding only the code, so the
// status line and the operations list always name an operation alike.
#include "editor/OperationStatusTexts.h"

#include "editor/OperationDescription.h"
#include "model/Localized.h"

namespace quarlo {

namespace {
std::string titleOf(std::int64_t code) {
  return descriptionForOperation(OperationRecord(code), nullptr, nullptr).title;
}
}  // namespace

std::string operationStatusText(std::int64_t code, std::int64_t inputFileCount, bool added) {
  return localizedFormat(added ? "%@ operation added for %ld input file(s)."
                               : "%@ operation updated for %ld input file(s).",
                         {titleOf(code), inputFileCount});
}

std::string operationsDeletedStatusText(std::int64_t deletedCount, std::int64_t inputFileCount) {
  return localizedFormat("%ld operation(s) deleted for %ld input file(s).", {deletedCount, inputFileCount});
}

std::string operationPerformedStatusText(std::int64_t code) {
  return localizedFormat("%@ operation performed.", {titleOf(code)});
}

}  // namespace quarlo
