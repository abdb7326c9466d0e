// The JSON form of records: operation records, column entries and input file records, as
// job files, operations files and remembered records in the settings hold them. Keys are
// spelled as stored everywhere (RecordKeys.h); an absent key is left out, never written as
// null; every value keeps its kind, so an Arg5 of "2" stays a text and 2 stays a number.
//
// Reading is strict, because a job file is written by hand as often as by a program: a key
// that is not a key of the record, a value of the wrong kind, a number with a fraction or out
// of the 64-bit range are reported, never guessed at. Errors are values naming the place
// ("inputFiles[0].Operations[2].IntArg1") and what is wrong.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "model/InputFileRecord.h"
#include "model/OperationRecord.h"

namespace quarlo {

/// The outcome of reading a value from JSON: the value, or an error text.
template <class T>
struct JsonReadResult {
  std::optional<T> value;  // set when the read succeeded
  std::string error;       // "<where>: <what is wrong>" when it failed

  bool ok() const { return value.has_value(); }
  static JsonReadResult failure(std::string text) { return {std::nullopt, std::move(text)}; }
};

nlohmann::json operationRecordToJson(const OperationRecord& record);
nlohmann::json columnEntryToJson(const ColumnEntry& entry);
/// `Operations` is always written (an empty pipeline as []); the other keys only when present.
nlohmann::json inputFileRecordToJson(const InputFileRecord& record);

/// Reads an object holding only the keys of an operation record, each an integer or a text.
/// `where` names the record in error texts.
JsonReadResult<OperationRecord> operationRecordFromJson(const nlohmann::json& json,
                                                        std::string_view where);
/// Reads an object with ColumnIndex (a non-negative integer) and ColumnDescriptor (a text).
JsonReadResult<ColumnEntry> columnEntryFromJson(const nlohmann::json& json, std::string_view where);
/// Reads an object with the keys of an input file record, each optional: FilePath and
/// FileName texts (a FilePath holding NUL is refused: the system would open the path cut
/// there), FileEncoding and FileType integers, Operations a list of operation records
/// (absent reads as an empty pipeline), ExpectedColumnsInLine a list of column entries.
JsonReadResult<InputFileRecord> inputFileRecordFromJson(const nlohmann::json& json,
                                                        std::string_view where);
/// Reads a list of operation records; `where` names the list ("Operations").
JsonReadResult<std::vector<OperationRecord>> operationRecordsFromJson(const nlohmann::json& json,
                                                                      std::string_view where);

}  // namespace quarlo
