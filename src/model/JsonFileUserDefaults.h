// User defaults kept in a JSON file (one object, key to value), the store of quarlo-cli.
//
// The file is read once when the store is made and rewritten after every change, atomically
// (a temporary file in the same folder renamed over it), so a crash never leaves half a file.
// A missing file is an empty store. A file that cannot be read or is not a JSON object is
// reported through loadError() and the store starts empty; it is not overwritten silently:
// the first change moves it aside to "<name>.malformed" (replacing an older one), so the user's text survives.
#pragma once

#include <filesystem>
#include <mutex>
#include <string>

#include "model/MemoryUserDefaults.h"

namespace quarlo {

class JsonFileUserDefaults : public MemoryUserDefaults {
 public:
  /// Loads the store from `path`; the file need not exist.
  explicit JsonFileUserDefaults(std::filesystem::path path);

  void setObject(std::string_view key, const nlohmann::json& value) override;
  void remove(std::string_view key) override;

  /// Why the file could not be loaded ("<path>: ..."), or empty when it loaded or was absent.
  const std::string& loadError() const { return loadError_; }
  /// Why the last change could not be saved, or empty when it was.
  std::string lastSaveError() const;
  const std::filesystem::path& path() const { return path_; }

 private:
  void save();

  const std::filesystem::path path_;
  std::string loadError_;
  mutable std::mutex saveMutex_;  // one save at a time, each writing the latest content
  bool malformedFileKept_ = false;  // loadError_ came from a file still at path_
  std::string saveError_;
};

}  // namespace quarlo
