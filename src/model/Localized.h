// Every text the user sees goes through localized(), keyed by its English text, so that a
// translation table can be added later without touching call sites. Message formats use the
// placeholders %@ and %s (a text), %d, %ld and %lu (an integer) and %% (a percent sign).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace quarlo {

/// The text shown for `english` in the user's language (today: `english` itself).
std::string localized(std::string_view english);

/// One argument of a message format: a text or an integer.
using MessageArg = std::variant<std::string_view, std::int64_t>;

/// `format` with its placeholders replaced by `args` in order. A placeholder without an
/// argument is written as it stands; an argument of the other kind is written in its own
/// form (an integer in decimal, a text as is), so a wrong call never crashes.
std::string formatMessage(std::string_view format, std::initializer_list<MessageArg> args);

/// localized(format) filled with args: the usual way to build a user-visible message.
inline std::string localizedFormat(std::string_view format, std::initializer_list<MessageArg> args) {
  return formatMessage(localized(format), args);
}

}  // namespace quarlo
