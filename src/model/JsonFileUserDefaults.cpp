// The JSON-file user defaults store.
#include "model/JsonFileUserDefaults.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "model/JobFile.h"
#include "model/Localized.h"
#include "model/TextFile.h"

namespace quarlo {

JsonFileUserDefaults::JsonFileUserDefaults(std::filesystem::path path) : path_(std::move(path)) {
  std::error_code missing;
  // The error_code overload reports a failed check through `missing` instead of throwing out of
  // the constructor.
  if (!std::filesystem::exists(path_, missing)) return;
  std::string error;
  const auto text = readWholeFile(path_, error);
  if (!text) {
    loadError_ = std::move(error);
    // Only a file is moved aside; saving over anything else (a folder) fails and says so.
    malformedFileKept_ = std::filesystem::is_regular_file(path_, missing);
    return;
  }
  const auto document = parseJsonText(*text, path_.string(), error);
  if (document && document->is_object()) {
    replaceAll(*document);
    return;
  }
  loadError_ = document ? path_.string() + ": " + localized("the user defaults file is not a JSON object")
                        : std::move(error);
  // Nothing is moved yet: the flag leaves the file in place until the first save.
  malformedFileKept_ = true;
}

// Memory changes first because save() writes a snapshot of the whole store. If saving fails, the
// new value still holds in memory and lastSaveError() tells why.
void JsonFileUserDefaults::setObject(std::string_view key, const nlohmann::json& value) {
  MemoryUserDefaults::setObject(key, value);
  save();
}

void JsonFileUserDefaults::remove(std::string_view key) {
  MemoryUserDefaults::remove(key);
  save();
}

// Returns a copy made under the lock, as a save on another thread may be assigning saveError_.
std::string JsonFileUserDefaults::lastSaveError() const {
  std::lock_guard lock(saveMutex_);
  return saveError_;
}

void JsonFileUserDefaults::save() {
  std::lock_guard lock(saveMutex_);
  if (malformedFileKept_) {
    const std::filesystem::path aside = path_.string() + ".malformed";
    // On failure nothing is written and the flag stays set, so the next change tries the move
    // again.
    if (std::rename(path_.c_str(), aside.c_str()) != 0) {
      saveError_ = path_.string() + ": " + localizedFormat("cannot be moved aside: %@", {std::strerror(errno)});
      return;
    }
    // Cleared only after the move; otherwise the next save would move the freshly written file
    // over the user's kept text.
    malformedFileKept_ = false;
  }
  std::string text;
  try {
    text = snapshot().dump(2) + "\n";
  } catch (const nlohmann::json::type_error&) {
    saveError_ = path_.string() + ": " + localized("a value is a text that is not valid UTF-8");
    return;
  }
  // Success returns an empty text, which also clears the error of an earlier save. Mode 0600 lets
  // only the owner read the file.
  saveError_ = writeFileAtomically(path_, text, 0600);
}

}  // namespace quarlo
