// The remembered window records, stored as JSON objects with exactly the record's present
// keys, so an absent argument stays absent when the window reopens.
#include "clipboard/ClipboardDefaults.h"

#include <string>

namespace quarlo {
namespace {

constexpr RecordKey kAllKeys[] = {
    RecordKey::Code, RecordKey::IntArg1, RecordKey::IntArg2, RecordKey::IntArg3, RecordKey::IntArg4, RecordKey::IntArg5,
    RecordKey::Arg1, RecordKey::Arg2,    RecordKey::Arg3,    RecordKey::Arg4,    RecordKey::Arg5,
};

nlohmann::json recordAsJson(const OperationRecord& record) {
  nlohmann::json object = nlohmann::json::object();
  for (RecordKey key : kAllKeys) {
    const RecordValue* value = record.get(key);
    if (!value) continue;
    if (const auto* number = std::get_if<std::int64_t>(value)) {
      object[recordKeyName(key)] = *number;
    } else {
      object[recordKeyName(key)] = std::get<std::string>(*value);
    }
  }
  return object;
}

OperationRecord recordFromJson(const nlohmann::json& object) {
  OperationRecord record;
  if (!object.is_object()) return record;
  for (const auto& [name, value] : object.items()) {
    const auto key = recordKeyFromName(name);
    if (!key) continue;
    if (value.is_number_integer()) {
      record.set(*key, value.get<std::int64_t>());
    } else if (value.is_number()) {
      record.set(*key, static_cast<std::int64_t>(value.get<double>()));
    } else if (value.is_string()) {
      record.set(*key, value.get<std::string>());
    }
  }
  return record;
}

}  // namespace

void storeLastDictionaryToDefaults(UserDefaults& defaults, const OperationRecord& record, std::string_view key) {
  nlohmann::json dictionary = defaults.object(clipboard_keys::ClipboardDataLastKey).value_or(nlohmann::json::object());
  if (!dictionary.is_object()) dictionary = nlohmann::json::object();
  dictionary[std::string(key)] = recordAsJson(record);
  defaults.setObject(clipboard_keys::ClipboardDataLastKey, dictionary);
}

OperationRecord lastDictionaryFromDefaults(const UserDefaults& defaults, std::string_view key) {
  const auto dictionary = defaults.object(clipboard_keys::ClipboardDataLastKey);
  if (!dictionary || !dictionary->is_object()) return {};
  const auto entry = dictionary->find(std::string(key));
  return entry == dictionary->end() ? OperationRecord() : recordFromJson(*entry);
}

}  // namespace quarlo
