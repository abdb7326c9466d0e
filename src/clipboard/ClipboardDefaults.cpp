// The remembered window records, kept in their JSON form (the record codec of the model), so
// an absent argument stays absent when the window reopens.
#include "clipboard/ClipboardDefaults.h"

#include <string>

#include "model/RecordJson.h"

namespace quarlo {

void storeLastDictionaryToDefaults(UserDefaults& defaults, const OperationRecord& record, std::string_view key) {
  nlohmann::json dictionary = defaults.object(clipboard_keys::ClipboardDataLastKey).value_or(nlohmann::json::object());
  if (!dictionary.is_object()) dictionary = nlohmann::json::object();
  dictionary[std::string(key)] = operationRecordToJson(record);
  defaults.setObject(clipboard_keys::ClipboardDataLastKey, dictionary);
}

OperationRecord lastDictionaryFromDefaults(const UserDefaults& defaults, std::string_view key) {
  const auto dictionary = defaults.object(clipboard_keys::ClipboardDataLastKey);
  if (!dictionary || !dictionary->is_object()) return {};
  const auto entry = dictionary->find(std::string(key));
  if (entry == dictionary->end()) return {};
  // A remembered record that no longer reads (settings edited by hand) fills the window with
  // defaults, as no record at all would.
  return operationRecordFromJson(*entry, key).value.value_or(OperationRecord());
}

}  // namespace quarlo
