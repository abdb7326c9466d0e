// The user defaults store: values by key, with no registered defaults, so every reader
// supplies its own default. Values are JSON values (objects, lists, texts, numbers, booleans),
// which every backend can hold: QSettings in the desktop application, a JSON file for
// quarlo-cli, memory in tests.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace quarlo {

class UserDefaults {
 public:
  virtual ~UserDefaults() = default;

  /// The stored value, or nullopt when the key is unset.
  virtual std::optional<nlohmann::json> object(std::string_view key) const = 0;
  virtual void setObject(std::string_view key, const nlohmann::json& value) = 0;
  virtual void remove(std::string_view key) = 0;

  /// Typed readers: the stored value when it has the kind asked for (a number for an
  /// integer, a boolean or number for a boolean, a text for a text), else `fallback`.
  bool boolValue(std::string_view key, bool fallback) const;
  std::int64_t intValue(std::string_view key, std::int64_t fallback) const;
  std::string textValue(std::string_view key, std::string_view fallback) const;

  void setBool(std::string_view key, bool value) { setObject(key, value); }
  void setInt(std::string_view key, std::int64_t value) { setObject(key, value); }
  void setText(std::string_view key, std::string_view value) { setObject(key, std::string(value)); }
};

}  // namespace quarlo
