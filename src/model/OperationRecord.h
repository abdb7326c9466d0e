// The operation record: one step of a file pipeline or one grid operation, written down as
// data. It holds exactly the eleven keys Code, IntArg1..IntArg5 and Arg1..Arg5; each is
// either absent or holds an integer or a text, and absence is kept distinct from any value
// so that records survive every round trip (job files, the job store, the settings).
//
// Readers never look at the raw values in operation code: they use intArgument /
// textArgument (through the argument structs of OperationArguments.h) or intValue /
// textValue / hasFlag, which apply the shared reading rules (integer value of a number or of
// a text holding a decimal number, else none or the caller's default; absent text reads as
// none or the default).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace quarlo {

enum class RecordKey : std::uint8_t {
  Code, IntArg1, IntArg2, IntArg3, IntArg4, IntArg5, Arg1, Arg2, Arg3, Arg4, Arg5,
};
inline constexpr std::size_t kRecordKeyCount = 11;

/// The stored form of one value: an integer or a text.
using RecordValue = std::variant<std::int64_t, std::string>;

/// The spelling of a key ("IntArg1"), and back; nullopt for a name that is no key.
const char* recordKeyName(RecordKey key);
std::optional<RecordKey> recordKeyFromName(std::string_view name);

/// Integer value of a text as the platform reads it: leading white space skipped, an
/// optional sign and the digits that follow; nullopt when no digit follows. Saturates at
/// the limits of int64.
std::optional<std::int64_t> integerValueOfText(std::string_view text);

class OperationRecord {
 public:
  OperationRecord() = default;
  explicit OperationRecord(std::int64_t code) { set(RecordKey::Code, code); }

  bool has(RecordKey key) const { return (present_ >> index(key)) & 1u; }
  /// The stored value, or nullptr when the key is absent.
  const RecordValue* get(RecordKey key) const { return has(key) ? &values_[index(key)] : nullptr; }
  void set(RecordKey key, std::int64_t value) { store(key).emplace<std::int64_t>(value); }
  void set(RecordKey key, std::string value) { store(key).emplace<std::string>(std::move(value)); }
  void set(RecordKey key, const char* value) { set(key, std::string(value)); }
  void set(RecordKey key, RecordValue value) { store(key) = std::move(value); }
  void remove(RecordKey key) {
    present_ &= static_cast<std::uint16_t>(~(1u << index(key)));
    values_[index(key)].emplace<std::int64_t>(0);  // absent slots compare equal
  }

  /// Integer value of the key: a stored integer, or a text holding a decimal number;
  /// nullopt when absent or without integer value.
  std::optional<std::int64_t> intArgument(RecordKey key) const;
  /// Text of the key: a stored text, or an integer written in decimal; nullopt when absent.
  std::optional<std::string> textArgument(RecordKey key) const;
  /// intArgument, `fallback` when it is nullopt.
  std::int64_t intValue(RecordKey key, std::int64_t fallback = 0) const {
    return intArgument(key).value_or(fallback);
  }
  /// textArgument, `fallback` when it is nullopt.
  std::string textValue(RecordKey key, std::string_view fallback = {}) const {
    std::optional<std::string> text = textArgument(key);
    return text ? std::move(*text) : std::string(fallback);
  }
  /// True when all bits of `mask` are set in the key's integer value (absent reads as 0).
  bool hasFlag(RecordKey key, std::int64_t mask) const {
    return (intValue(key, 0) & mask) == mask;
  }

  std::int64_t code() const { return intValue(RecordKey::Code, 0); }

  bool operator==(const OperationRecord&) const = default;

 private:
  static std::size_t index(RecordKey key) { return static_cast<std::size_t>(key); }
  RecordValue& store(RecordKey key) {
    present_ |= static_cast<std::uint16_t>(1u << index(key));
    return values_[index(key)];
  }

  // One slot per key and a bit per key telling whether it is present. (Slots of
  // std::optional<std::variant> were seen to lose an integer set just before a text in
  // another key under GCC 12 at -O2.)
  std::array<RecordValue, kRecordKeyCount> values_{};
  std::uint16_t present_ = 0;
};

}  // namespace quarlo
