// The input file record: one input file of a job with its pipeline, and the column entries
// the last run found in it. Scalar keys may be absent, as in stored records.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/Encodings.h"  // the encoding codes of FileEncoding
#include "model/OperationRecord.h"

namespace quarlo {

/// One column of the first line that reached the column stage of the last run.
struct ColumnEntry {
  std::uint64_t columnIndex = 0;   // 0-based column number
  std::string columnDescriptor;    // the text of that column in that line
  bool operator==(const ColumnEntry&) const = default;
};

struct InputFileRecord {
  std::optional<std::string> filePath;     // full path of the input file
  std::optional<std::string> fileName;     // last path component of filePath
  std::optional<std::int64_t> fileEncoding;  // encoding code found when the file was added
  std::optional<std::int64_t> fileType;    // 1 tab-delimited, 2 CSV, 3 pipe-delimited
  std::vector<OperationRecord> operations;   // the pipeline: initial first, final last
  std::optional<std::vector<ColumnEntry>> expectedColumnsInLine;  // written by runs only

  bool operator==(const InputFileRecord&) const = default;
};

}  // namespace quarlo
