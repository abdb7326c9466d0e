// The in-memory user defaults store.
#include "model/MemoryUserDefaults.h"

namespace quarlo {

MemoryUserDefaults::MemoryUserDefaults(const nlohmann::json& object) { replaceAll(object); }

std::optional<nlohmann::json> MemoryUserDefaults::object(std::string_view key) const {
  std::lock_guard lock(mutex_);
  const auto found = values_.find(key);
  if (found == values_.end()) return std::nullopt;
  // The value is copied into the result while the lock is held, so a later write cannot change
  // what the caller got.
  return found->second;
}

void MemoryUserDefaults::setObject(std::string_view key, const nlohmann::json& value) {
  std::lock_guard lock(mutex_);
  values_.insert_or_assign(std::string(key), value);
}

void MemoryUserDefaults::remove(std::string_view key) {
  std::lock_guard lock(mutex_);
  if (const auto found = values_.find(key); found != values_.end()) values_.erase(found);
}

nlohmann::json MemoryUserDefaults::snapshot() const {
  std::lock_guard lock(mutex_);
  // Starting from an object makes an empty store give {} and not null.
  nlohmann::json object = nlohmann::json::object();
  for (const auto& [key, value] : values_) object[key] = value;
  return object;
}

void MemoryUserDefaults::replaceAll(const nlohmann::json& object) {
  std::lock_guard lock(mutex_);
  // Clearing comes before the type check, so a value that is not an object empties the store
  // instead of leaving the old content.
  values_.clear();
  if (!object.is_object()) return;
  for (const auto& [key, value] : object.items()) values_.emplace(key, value);
}

}  // namespace quarlo
