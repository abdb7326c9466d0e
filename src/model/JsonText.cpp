// JSON text from outside, parsed through nlohmann's event interface so that every failure,
// also a number out of range (an exception of another kind in nlohmann's own tree builder),
// arrives here with its place. See JsonText.h.
#include "model/JsonText.h"

#include <vector>

#include "model/Localized.h"

namespace quarlo {

using nlohmann::json;

namespace {

/// "line L, column C" of the byte at `offset`, both counted from 1, columns in bytes.
std::string placeOf(std::string_view text, std::size_t offset) {
  offset = std::min(offset, text.size());
  const std::string_view before = text.substr(0, offset);
  std::size_t line = 1;
  for (char c : before) line += c == '\n';
  const std::size_t lineStart = before.rfind('\n');
  const std::size_t column = offset - (lineStart == std::string_view::npos ? 0 : lineStart + 1) + 1;
  return localizedFormat("line %ld, column %ld", {static_cast<std::int64_t>(line), static_cast<std::int64_t>(column)});
}

/// The offset of the first bracket that opens a level deeper than kMaxJsonDepth, if any.
/// Brackets inside texts do not count; the text need not be valid JSON.
std::optional<std::size_t> tooDeepAt(std::string_view text) {
  std::size_t depth = 0;
  bool inText = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inText) {
      if (c == '\\') ++i;
      else if (c == '"') inText = false;
    } else if (c == '"') {
      inText = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxJsonDepth) return i;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return std::nullopt;
}

/// Builds the value from the parser's events, as nlohmann's own builder does (a key given
/// twice keeps its last value), and keeps the first failure with the offset it happened at.
class DocumentBuilder : public nlohmann::json_sax<json> {
 public:
  json root;
  std::optional<std::size_t> failedAt;
  std::string failure;      // the exception's text, without its bracketed id
  std::string failedToken;  // the text the parser read last
  int failureKind = 0;      // the exception's id, 406 for a number out of range

  bool null() override { return add(nullptr); }
  bool boolean(bool value) override { return add(value); }
  bool number_integer(number_integer_t value) override { return add(value); }
  bool number_unsigned(number_unsigned_t value) override { return add(value); }
  bool number_float(number_float_t value, const string_t&) override { return add(value); }
  bool string(string_t& value) override { return add(std::move(value)); }
  bool binary(binary_t& value) override { return add(json::binary(std::move(value))); }
  bool start_object(std::size_t) override { return open(json::object()); }
  bool key(string_t& name) override {
    key_ = std::move(name);
    return true;
  }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override { return open(json::array()); }
  bool end_array() override { return close(); }
  bool parse_error(std::size_t position, const std::string& lastToken, const json::exception& exception) override {
    failedAt = position;
    failedToken = lastToken;
    failureKind = exception.id;
    // nlohmann's text reads "[json.exception.parse_error.101] parse error at line 2, column
    // 5: ..."; the bracketed id means nothing to the user.
    failure = exception.what();
    if (const auto end = failure.find("] "); failure.starts_with("[json.exception") && end != std::string::npos)
      failure.erase(0, end + 2);
    return false;
  }

 private:
  json& place(json value) {
    if (open_.empty()) {
      root = std::move(value);
      return root;
    }
    json& container = *open_.back();
    if (container.is_object()) return container[key_] = std::move(value);
    container.push_back(std::move(value));
    return container.back();
  }
  bool add(json value) {
    place(std::move(value));
    return true;
  }
  bool open(json container) {
    // The reference stays valid: nothing is added to the container's parent while it is open.
    open_.push_back(&place(std::move(container)));
    return true;
  }
  bool close() {
    open_.pop_back();
    return true;
  }

  std::vector<json*> open_;
  std::string key_;
};

}  // namespace

std::optional<json> parseJsonText(std::string_view text, std::string_view name, std::string& error) {
  const std::string prefix = std::string(name) + ": ";
  if (const auto deep = tooDeepAt(text)) {
    error = prefix + localizedFormat("JSON nested deeper than %ld levels at %@",
                                     {static_cast<std::int64_t>(kMaxJsonDepth), placeOf(text, *deep)});
    return std::nullopt;
  }
  DocumentBuilder builder;
  if (json::sax_parse(text, &builder)) return std::move(builder.root);
  if (builder.failureKind == 406) {
    const std::size_t end = builder.failedAt.value_or(0);
    const std::size_t start = end >= builder.failedToken.size() ? end - builder.failedToken.size() : 0;
    error = prefix + localizedFormat("the number %@ at %@ is too large", {builder.failedToken, placeOf(text, start)});
  } else {
    error = prefix + localizedFormat("malformed JSON: %@", {builder.failure});
  }
  return std::nullopt;
}

}  // namespace quarlo
