// JSON conversion of records. Readers check kinds themselves instead of calling get<T>(),
// because nlohmann's conversions throw on a wrong kind and quietly truncate a fraction.
#include "model/RecordJson.h"

#include <cmath>
#include <limits>

#include "model/Localized.h"
#include "model/RecordKeys.h"

namespace quarlo {

using nlohmann::json;

namespace {

/// The error text for the value at `where`.
std::string problemAt(std::string_view where, std::string_view problem) {
  // Every failure text in this file is put together here, so each reads as place, colon, problem.
  // The place must already be complete: a caller reporting a key joins it with member() first.
  return std::string(where) + ": " + std::string(problem);
}

// Places grow as the readers descend: each passes its finished place to the next as `where`, so
// member("inputFiles[0]", "Operations") gives "inputFiles[0].Operations".
std::string member(std::string_view where, std::string_view key) {
  return std::string(where) + "." + std::string(key);
}

// The index is written zero-based, as it is counted in the loops: the third element of
// "Operations" is "Operations[2]".
std::string element(std::string_view where, std::size_t index) {
  return std::string(where) + "[" + std::to_string(index) + "]";
}

/// A short description of a JSON value's kind, for error texts.
std::string kindName(const json& value) {
  // The signed, unsigned and real number kinds share the default branch, since telling them apart
  // would not help the reader of an error text.
  switch (value.type()) {
    case json::value_t::null: return localized("null");
    case json::value_t::boolean: return localized("a boolean");
    case json::value_t::string: return localized("a text");
    case json::value_t::array: return localized("a list");
    case json::value_t::object: return localized("an object");
    case json::value_t::binary: return localized("binary data");
    default: return localized("a number");
  }
}

/// The integer of a JSON number: integers as they are, reals only when whole and in range.
/// nullopt for anything else; `problem` then says why.
std::optional<std::int64_t> integerOf(const json& value, std::string& problem) {
  // This test has to come before is_number_integer(), which is also true for unsigned numbers.
  // Taken there, 9223372036854775808 would wrap to a negative value; here it exceeds the int64
  // maximum and is reported as too large.
  if (value.is_number_unsigned()) {
    const auto unsignedValue = value.get<std::uint64_t>();
    if (unsignedValue <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
      return static_cast<std::int64_t>(unsignedValue);
    problem = localizedFormat("the number %@ is too large", {value.dump()});
    return std::nullopt;
  }
  if (value.is_number_integer()) return value.get<std::int64_t>();
  if (value.is_number_float()) {
    // The tests precede the cast because converting a double outside the int64 range is undefined.
    // 2.0 passes and gives 2; 2.5 differs from its floor and is refused. The lower limit is
    // included, the upper one excluded.
    const double real = value.get<double>();
    // 2^63 is exactly representable, so the range test is exact.
    if (std::isfinite(real) && real == std::floor(real) && real >= -9223372036854775808.0 &&
        real < 9223372036854775808.0)
      return static_cast<std::int64_t>(real);
    problem = localizedFormat("the number %@ is not an integer", {value.dump()});
    return std::nullopt;
  }
  problem = localizedFormat("expected an integer, found %@", {kindName(value)});
  return std::nullopt;
}

/// Reads an integer member into `target`; returns the error text or empty.
std::string readInteger(const json& value, std::string_view where, std::optional<std::int64_t>& target) {
  std::string problem;
  // `target` is overwritten even on failure, with nullopt, and `problem` is filled only then.
  target = integerOf(value, problem);
  return target ? std::string() : problemAt(where, problem);
}

std::string readText(const json& value, std::string_view where, std::optional<std::string>& target) {
  if (!value.is_string())
    return problemAt(where, localizedFormat("expected a text, found %@", {kindName(value)}));
  // Reached only for a string, so on a wrong kind `target` keeps what it held, unlike in
  // readInteger.
  target = value.get<std::string>();
  return {};
}

std::string notAnObject(std::string_view where, const json& value) {
  return problemAt(where, localizedFormat("expected an object, found %@", {kindName(value)}));
}

// Takes the place of the enclosing object and appends the key itself. Callers therefore pass
// `where`; a place already ending in the key would name it twice.
std::string unknownKey(std::string_view where, std::string_view key) {
  return problemAt(member(where, key), localized("unknown key"));
}

}  // namespace

json operationRecordToJson(const OperationRecord& record) {
  json object = json::object();
  for (std::size_t i = 0; i < kRecordKeyCount; ++i) {
    // The cast relies on the RecordKey enumerators running without gaps from 0 to kRecordKeyCount
    // - 1. A key added to the enum without raising the count would never be written.
    const auto key = static_cast<RecordKey>(i);
    const RecordValue* value = record.get(key);
    if (!value) continue;
    // The stored alternative decides the JSON kind, with no conversion between them: the integer 2
    // is written as 2, the text "2" as "2".
    if (const auto* integer = std::get_if<std::int64_t>(value)) object[recordKeyName(key)] = *integer;
    else object[recordKeyName(key)] = std::get<std::string>(*value);
  }
  return object;
}

json columnEntryToJson(const ColumnEntry& entry) {
  // nlohmann turns a braced list into an object when each element is a pair starting with a
  // string; otherwise it would become an array.
  return json{{keys::ColumnIndex, entry.columnIndex}, {keys::ColumnDescriptor, entry.columnDescriptor}};
}

json inputFileRecordToJson(const InputFileRecord& record) {
  json object = json::object();
  if (record.filePath) object[keys::FilePath] = *record.filePath;
  if (record.fileName) object[keys::FileName] = *record.fileName;
  if (record.fileEncoding) object[keys::FileEncoding] = *record.fileEncoding;
  if (record.fileType) object[keys::FileType] = *record.fileType;
  json operations = json::array();
  for (const OperationRecord& operation : record.operations)
    operations.push_back(operationRecordToJson(operation));
  object[keys::Operations] = std::move(operations);
  // Tests whether the list is present, not whether it has entries: a present but empty list is
  // written as [], and so stays distinct from an absent one when read back.
  if (record.expectedColumnsInLine) {
    json columns = json::array();
    for (const ColumnEntry& entry : *record.expectedColumnsInLine)
      columns.push_back(columnEntryToJson(entry));
    object[keys::ExpectedColumnsInLine] = std::move(columns);
  }
  return object;
}

JsonReadResult<OperationRecord> operationRecordFromJson(const json& value, std::string_view where) {
  if (!value.is_object()) return JsonReadResult<OperationRecord>::failure(notAnObject(where, value));
  OperationRecord record;
  // The first bad member ends the read, and the partly filled record is dropped with it, so a
  // caller gets either a whole record or an error.
  for (const auto& [name, item] : value.items()) {
    const auto key = recordKeyFromName(name);
    if (!key) return JsonReadResult<OperationRecord>::failure(unknownKey(where, name));
    if (item.is_string()) {
      record.set(*key, item.get<std::string>());
      continue;
    }
    std::string problem;
    // integerOf is asked only about numbers, so `problem` stays empty for other kinds and the text
    // below can name both accepted kinds. 2.5 yields integerOf's own reason; true yields "expected
    // an integer or a text, found a boolean".
    const auto integer = item.is_number() ? integerOf(item, problem) : std::nullopt;
    if (!integer) {
      if (problem.empty())
        problem = localizedFormat("expected an integer or a text, found %@", {kindName(item)});
      return JsonReadResult<OperationRecord>::failure(problemAt(member(where, name), problem));
    }
    record.set(*key, *integer);
  }
  return {std::move(record), {}};
}

JsonReadResult<ColumnEntry> columnEntryFromJson(const json& value, std::string_view where) {
  using Result = JsonReadResult<ColumnEntry>;
  if (!value.is_object()) return Result::failure(notAnObject(where, value));
  // Both start empty so that, once the loop is over, a key that never appeared can be told from
  // one that was read.
  std::optional<std::int64_t> index;
  std::optional<std::string> descriptor;
  for (const auto& [name, item] : value.items()) {
    std::string error;
    if (name == keys::ColumnIndex) error = readInteger(item, member(where, name), index);
    else if (name == keys::ColumnDescriptor) error = readText(item, member(where, name), descriptor);
    else error = unknownKey(where, name);
    if (!error.empty()) return Result::failure(std::move(error));
  }
  // Missing keys can be judged only after the loop, as members may come in any order. For {} the
  // index is the one reported.
  if (!index) return Result::failure(problemAt(member(where, keys::ColumnIndex), localized("missing")));
  // Must stay ahead of the cast to unsigned below, which would turn -1 into 18446744073709551615.
  if (*index < 0)
    return Result::failure(problemAt(member(where, keys::ColumnIndex),
                                     localized("a column index cannot be negative")));
  if (!descriptor)
    return Result::failure(problemAt(member(where, keys::ColumnDescriptor), localized("missing")));
  return {ColumnEntry{static_cast<std::uint64_t>(*index), std::move(*descriptor)}, {}};
}

JsonReadResult<std::vector<OperationRecord>> operationRecordsFromJson(const json& value,
                                                                      std::string_view where) {
  using Result = JsonReadResult<std::vector<OperationRecord>>;
  if (!value.is_array())
    return Result::failure(problemAt(where, localizedFormat("expected a list, found %@", {kindName(value)})));
  std::vector<OperationRecord> records;
  records.reserve(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    // The element's place goes down with it, so a bad member of the third record is reported as
    // "Operations[2].IntArg1" when `where` is "Operations".
    auto record = operationRecordFromJson(value[i], element(where, i));
    // One bad record fails the whole list; the records read before it are not returned.
    if (!record.ok()) return Result::failure(std::move(record.error));
    records.push_back(std::move(*record.value));
  }
  return {std::move(records), {}};
}

JsonReadResult<InputFileRecord> inputFileRecordFromJson(const json& value, std::string_view where) {
  using Result = JsonReadResult<InputFileRecord>;
  if (!value.is_object()) return Result::failure(notAnObject(where, value));
  InputFileRecord record;
  for (const auto& [name, item] : value.items()) {
    // Used for errors about the member's value. The unknown key branch passes `where` instead,
    // because unknownKey adds the name itself.
    const std::string place = member(where, name);
    std::string error;
    if (name == keys::FilePath) {
      // The path is stored before it is checked for NUL. The check looks at it only when readText
      // reported no error, which guarantees that the optional is set.
      error = readText(item, place, record.filePath);
      // The system's calls end a path at its first NUL: another file would be opened.
      if (error.empty() && record.filePath->find('\0') != std::string::npos)
        error = problemAt(place, localized("a path cannot hold the character NUL (\\u0000)"));
    } else if (name == keys::FileName) {
      error = readText(item, place, record.fileName);
    } else if (name == keys::FileEncoding) {
      error = readInteger(item, place, record.fileEncoding);
    } else if (name == keys::FileType) {
      error = readInteger(item, place, record.fileType);
    } else if (name == keys::Operations) {
      auto operations = operationRecordsFromJson(item, place);
      if (operations.ok()) record.operations = std::move(*operations.value);
      else error = std::move(operations.error);
    } else if (name == keys::ExpectedColumnsInLine) {
      if (!item.is_array()) {
        error = problemAt(place, localizedFormat("expected a list, found %@", {kindName(item)}));
      } else {
        std::vector<ColumnEntry> columns;
        // The empty-error condition stops the loop at the first bad entry, keeping that entry's
        // message.
        for (std::size_t i = 0; i < item.size() && error.empty(); ++i) {
          auto entry = columnEntryFromJson(item[i], element(place, i));
          if (entry.ok()) columns.push_back(std::move(*entry.value));
          else error = std::move(entry.error);
        }
        // An empty list still sets the optional, to an empty vector. After a bad entry this stores
        // a partial list, but the error test below then discards the whole record.
        record.expectedColumnsInLine = std::move(columns);
      }
    } else {
      error = unknownKey(where, name);
    }
    if (!error.empty()) return Result::failure(std::move(error));
  }
  // No key is required here, unlike in columnEntryFromJson: {} succeeds and leaves each field as a
  // new InputFileRecord has it.
  return {std::move(record), {}};
}

}  // namespace quarlo
