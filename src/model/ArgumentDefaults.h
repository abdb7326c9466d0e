// The job store's defaults: the value an integer argument of an operation record is stored
// as when it is absent, for the few arguments whose default is not 0 (the decode and encode
// encodings, the write mode, the kind and formats of Reformat Column, and the cell of the
// grid's Edit Cell). A store row holds
// every argument, so absent arguments are written as these values, and a saved record runs
// and is described after restoring as before; the few that no value can stand for are
// written as absent. The run, the descriptions and the windows keep tables of
// their own, which differ from this one where those readers differ.
#pragma once

#include <cstdint>

#include "model/OperationRecord.h"

namespace quarlo {

/// The stored value of absent integer argument `key` of an operation of `code`; 0 for most.
std::int64_t defaultIntArgument(std::int64_t code, RecordKey key);

/// Whether absent integer argument `key` of an operation of `code` is stored as absent: no
/// value can stand for it, because its readers take it differently. A Set Number of Columns
/// without a count is described as -1 columns but runs as 0 (every field removed), and -1
/// runs otherwise (every field kept). Such an argument is stored as an empty text, which no
/// integer argument written before holds, and read back as absent.
bool storedAsAbsent(std::int64_t code, RecordKey key);

}  // namespace quarlo
