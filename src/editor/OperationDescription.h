// The description of an operation record as the user sees it in an operations list: its
// title and icon image name (from the code table) and a one-line description built from its
// arguments. Pure: it reads records and returns texts.
#pragma once

#include <string>

#include "model/OperationRecord.h"

namespace quarlo {

/// Title, icon image name and description of one operation record. The description is zero
/// or more lines joined by "; ", the empty text when there is nothing to say.
struct OperationDescription {
  std::string title;
  std::string iconName;
  std::string description;
  bool operator==(const OperationDescription&) const = default;
};

/// Describes `operation`. `initialOperation` is the first record of the same pipeline, or
/// null (several input files selected, or a grid operation): the final operation shows its
/// join lines only for the splits that initial operation makes. `finalOperation` is the
/// pipeline's last record or null; no description depends on it. A code missing from the
/// code table gives three empty texts.
OperationDescription descriptionForOperation(const OperationRecord& operation,
                                             const OperationRecord* initialOperation,
                                             const OperationRecord* finalOperation);

}  // namespace quarlo
