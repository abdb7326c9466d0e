// The details text of one file of a saved job, as the saved-file sheet shows it: its type and
// encoding, the skip settings of an earlier layout of the store, and its column settings.
#pragma once

#include <string>

#include "store/SavedRecords.h"

namespace quarlo {

/// "Type: ...\nEncoding: ...\n", then one line per skip setting that is on, then, when the
/// record's columns were read, a blank line, the number of columns and their order (1-based).
std::string stringForFileDetails(const SavedFileRecord& record);

}  // namespace quarlo
