// Operation records, pipelines and input file records written in one expression, for every
// test folder: record(op::SkipLine, {{RecordKey::IntArg2, 2}, {RecordKey::Arg1, "1, 3"}}).
// Only the keys given are set, so a test says exactly which arguments a record carries (an
// absent key reads as its default, see model/OperationRecord.h).
#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "model/OperationCode.h"
#include "model/InputFileRecord.h"
#include "model/OperationRecord.h"

namespace quarlo::testing {

/// A record of `code` with the given arguments, integers and texts alike.
inline OperationRecord record(std::int64_t code, std::initializer_list<std::pair<RecordKey, RecordValue>> values = {}) {
  OperationRecord made(code);
  // Set by alternative: copying the variant whole trips a false uninitialized warning of
  // GCC 12 in sanitizer builds.
  for (const auto& [key, value] : values) std::visit([&made, key = key](const auto& v) { made.set(key, v); }, value);
  return made;
}

/// An initial record that reads lines at `lineSeparator` and, with flag 16, columns at
/// `columnSeparator`.
inline OperationRecord initialRecord(std::int64_t flags, std::string lineSeparator, std::string columnSeparator = "") {
  return record(op::Initial, {{RecordKey::IntArg1, flags},
                              {RecordKey::Arg1, std::move(lineSeparator)},
                              {RecordKey::Arg2, std::move(columnSeparator)}});
}

/// A final record that writes `outputName` in write `mode` with the given separators.
inline OperationRecord finalRecord(std::string outputName, std::int64_t flags = 0, std::int64_t mode = 2,
                                   std::string lineSeparator = "\n", std::string columnSeparator = ",") {
  return record(op::Final, {{RecordKey::IntArg1, flags},
                            {RecordKey::IntArg3, mode},
                            {RecordKey::Arg1, std::move(lineSeparator)},
                            {RecordKey::Arg2, std::move(columnSeparator)},
                            {RecordKey::Arg4, std::move(outputName)}});
}

/// `middle` between `initial` and `final`.
inline std::vector<OperationRecord> pipeline(OperationRecord initial, std::vector<OperationRecord> middle,
                                             OperationRecord final) {
  middle.insert(middle.begin(), std::move(initial));
  middle.push_back(std::move(final));
  return middle;
}

/// `middle` between a default initial and a default final record.
inline std::vector<OperationRecord> pipeline(std::vector<OperationRecord> middle) {
  return pipeline(OperationRecord(op::Initial), std::move(middle), OperationRecord(op::Final));
}

/// An input file at `path`, named by its last component, with `operations` as its pipeline.
inline InputFileRecord inputFile(const std::string& path, std::vector<OperationRecord> operations) {
  InputFileRecord file;
  file.filePath = path;
  file.fileName = std::filesystem::path(path).filename().string();
  file.operations = std::move(operations);
  return file;
}

/// An input file whose last run found the columns named `descriptors`.
inline InputFileRecord fileWithColumns(std::initializer_list<const char*> descriptors) {
  InputFileRecord file;
  file.filePath = "/tmp/data.csv";
  std::vector<ColumnEntry> columns;
  for (const char* text : descriptors) columns.push_back({columns.size(), text});
  file.expectedColumnsInLine = columns;
  return file;
}

}  // namespace quarlo::testing
