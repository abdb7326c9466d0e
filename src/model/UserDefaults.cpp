/*
 * Typed reads fetch the JSON value through the backend's object() and convert between numbers and
 * booleans, but never to or from text.
 */
#include "model/UserDefaults.h"

namespace quarlo {

bool UserDefaults::boolValue(std::string_view key, bool fallback) const {
  const auto value = object(key);
  if (!value) return fallback;
  if (value->is_boolean()) return value->get<bool>();
  if (value->is_number()) return value->get<double>() != 0;
  return fallback;
}

std::int64_t UserDefaults::intValue(std::string_view key, std::int64_t fallback) const {
  const auto value = object(key);
  if (!value) return fallback;
  // Comes before the general number case because a detour through double would round integers
  // beyond 2^53.
  if (value->is_number_integer()) return value->get<std::int64_t>();
  // Drops the fraction toward zero: 2.9 gives 2, -2.9 gives -2.
  if (value->is_number()) return static_cast<std::int64_t>(value->get<double>());
  if (value->is_boolean()) return value->get<bool>() ? 1 : 0;
  return fallback;
}

std::string UserDefaults::textValue(std::string_view key, std::string_view fallback) const {
  const auto value = object(key);
  // A stored 42 gives the fallback, not "42".
  if (!value || !value->is_string()) return std::string(fallback);
  return value->get<std::string>();
}

}  // namespace quarlo
