// User defaults held in memory: the store of tests, and the base of the file-backed store.
#pragma once

#include <map>
#include <mutex>
#include <string>

#include "model/UserDefaults.h"

namespace quarlo {

/// A map from key to JSON value. Every call is guarded by one mutex, because a job run
/// reads defaults on its own thread while the owning thread may write them.
class MemoryUserDefaults : public UserDefaults {
 public:
  MemoryUserDefaults() = default;
  /// A store holding the members of `object` (a JSON object; other values give an empty store).
  explicit MemoryUserDefaults(const nlohmann::json& object);

  std::optional<nlohmann::json> object(std::string_view key) const override;
  void setObject(std::string_view key, const nlohmann::json& value) override;
  void remove(std::string_view key) override;

  /// Every key and value, as one JSON object.
  nlohmann::json snapshot() const;

 protected:
  /// Replaces the whole content with the members of `object`.
  void replaceAll(const nlohmann::json& object);

 private:
  mutable std::mutex mutex_;
  std::map<std::string, nlohmann::json, std::less<>> values_;
};

}  // namespace quarlo
