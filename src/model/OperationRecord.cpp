/*
 * Maps record keys to their stored names and reads arguments as an integer or a text, whichever
 * form the record holds. An absent key gives nullopt in both readings.
 */
#include "model/OperationRecord.h"

#include <limits>

#include "model/RecordKeys.h"

namespace quarlo {

namespace {
// Indexed by the numeric value of RecordKey, so the order must follow the enumerators;
// recordKeyFromName relies on the same order.
constexpr std::array<const char*, kRecordKeyCount> kKeyNames = {
    keys::Code, keys::IntArg1, keys::IntArg2, keys::IntArg3, keys::IntArg4, keys::IntArg5,
    keys::Arg1, keys::Arg2,    keys::Arg3,    keys::Arg4,    keys::Arg5,
};

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
}  // namespace

const char* recordKeyName(RecordKey key) { return kKeyNames[static_cast<std::size_t>(key)]; }

std::optional<RecordKey> recordKeyFromName(std::string_view name) {
  for (std::size_t i = 0; i < kKeyNames.size(); ++i) {
    if (name == kKeyNames[i]) return static_cast<RecordKey>(i);
  }
  return std::nullopt;
}

// Reads leading digits and ignores what follows: " -12abc" gives -12, while "abc" or a lone "-"
// gives nullopt.
std::optional<std::int64_t> integerValueOfText(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && isSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i >= text.size() || text[i] < '0' || text[i] > '9') return std::nullopt;
  constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
  std::int64_t value = 0;
  bool saturated = false;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    const int digit = text[i] - '0';
    // Tests before multiplying, since signed overflow is undefined. At 922337203685477580 a next
    // digit 7 still fits, and 8 saturates.
    if (!saturated && value > (kMax - digit) / 10) saturated = true;
    if (!saturated) value = value * 10 + digit;
  }
  if (saturated) return negative ? std::numeric_limits<std::int64_t>::min() : kMax;
  return negative ? -value : value;
}

std::optional<std::int64_t> OperationRecord::intArgument(RecordKey key) const {
  const RecordValue* value = get(key);
  if (!value) return std::nullopt;
  if (const auto* number = std::get_if<std::int64_t>(value)) return *number;
  // A stored text without leading digits gives nullopt, just as an absent key does.
  return integerValueOfText(std::get<std::string>(*value));
}

std::optional<std::string> OperationRecord::textArgument(RecordKey key) const {
  const RecordValue* value = get(key);
  if (!value) return std::nullopt;
  if (const auto* text = std::get_if<std::string>(value)) return *text;
  return std::to_string(std::get<std::int64_t>(*value));
}

}  // namespace quarlo
