// Parsing JSON text from outside (job files, operations files, the defaults file of
// quarlo-cli), where the text may be written by hand or be hostile. Every failure comes back
// as an error text naming the place, never as an exception: a number too large for a
// double, say, or nesting so deep that working on the value would exhaust the stack.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace quarlo {

/// The deepest nesting of lists and objects a JSON text may have. Job files nest five levels;
/// the limit keeps the recursive copies and comparisons of a value far from the stack's end.
inline constexpr std::size_t kMaxJsonDepth = 256;

/// Parses `text` as JSON. On failure returns nullopt with `error` set to
/// "<name>: malformed JSON: <what> at line L, column C" (or, for a number too large,
/// "<name>: the number N at line L, column C is too large"; for too deep a nesting,
/// "<name>: JSON nested deeper than 256 levels at line L, column C").
std::optional<nlohmann::json> parseJsonText(std::string_view text, std::string_view name, std::string& error);

}  // namespace quarlo
