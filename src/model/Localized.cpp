/*
 * Turns a message format and its arguments into display text in one left-to-right pass. Inserted
 * text is not scanned again, so a "%d" inside an argument stays literal.
 */
#include "model/Localized.h"

namespace quarlo {

std::string localized(std::string_view english) { return std::string(english); }

namespace {
void appendArg(std::string& out, const MessageArg& arg) {
  if (const auto* text = std::get_if<std::string_view>(&arg)) {
    out.append(*text);
  } else {
    out.append(std::to_string(std::get<std::int64_t>(arg)));
  }
}

// Length of the placeholder starting at format[i] (which is '%'), or 0 when none starts there.
std::size_t placeholderLength(std::string_view format, std::size_t i) {
  const std::string_view rest = format.substr(i);
  // No entry is a prefix of another, so their order does not matter.
  for (std::string_view p : {"%@", "%s", "%d", "%ld", "%lu", "%lld"}) {
    if (rest.starts_with(p)) return p.size();
  }
  return 0;
}
}  // namespace

std::string formatMessage(std::string_view format, std::initializer_list<MessageArg> args) {
  std::string out;
  out.reserve(format.size() + 16);
  auto next = args.begin();
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') {
      out.push_back(format[i]);
      continue;
    }
    if (i + 1 < format.size() && format[i + 1] == '%') {
      out.push_back('%');
      ++i;
      continue;
    }
    const std::size_t length = placeholderLength(format, i);
    // Only the percent sign is written here; the characters after it follow as ordinary text in
    // later passes.
    if (length == 0 || next == args.end()) {
      out.push_back('%');
      continue;
    }
    appendArg(out, *next++);
    // The loop's own ++i supplies the last step: "%ld" at 4 moves i to 6, then 7.
    i += length - 1;
  }
  return out;
}

}  // namespace quarlo
