// Job files and operations files of quarlo-cli. A job file is one JSON object,
//   {"inputFiles": [input file record, ...], "defaults": {key: value, ...}}
// with the records in their JSON form (RecordJson.h) and `defaults` holding user defaults
// keys such as DecodeErrorReplacement. An operations file is a JSON list of operation
// records, the grid operations of a clipboard job.
//
// Every error names the file and what is wrong with it: a file that cannot be read (or is no
// regular file, or is over 1 GiB: TextFile.h), JSON that does not parse, a number out of range
// or nesting too deep (with its line and column: JsonText.h), or a value of the wrong kind and
// where it is.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "model/InputFileRecord.h"
#include "model/JsonText.h"
#include "model/RecordJson.h"

namespace quarlo {

struct JobFile {
  std::vector<InputFileRecord> inputFiles;
  nlohmann::json defaults = nlohmann::json::object();  // always an object

  bool operator==(const JobFile&) const = default;
};

/// Reads the job file text `text`; `name` (usually the path) starts every error text.
/// `inputFiles` must be present; `defaults` may be left out (no defaults); no other key may
/// stand at the top.
JsonReadResult<JobFile> parseJobFile(std::string_view text, std::string_view name);
/// Reads the job file at `path`.
JsonReadResult<JobFile> readJobFile(const std::filesystem::path& path);

/// The job file as text: indented JSON ending in a line break. Fails only for a text that is
/// not valid UTF-8 (a file path, say), which JSON cannot carry.
JsonReadResult<std::string> jobFileText(const JobFile& job);
/// Writes the job file to `path` atomically (TextFile.h). Returns an empty text or the error.
std::string writeJobFile(const JobFile& job, const std::filesystem::path& path);

/// Reads an operations file's text, or the file at `path`: a list of operation records.
JsonReadResult<std::vector<OperationRecord>> parseOperationsFile(std::string_view text,
                                                                 std::string_view name);
JsonReadResult<std::vector<OperationRecord>> readOperationsFile(const std::filesystem::path& path);

}  // namespace quarlo
