// Whether a regular expression typed by the user compiles, and if not why, in words the
// user can act on. Runs treat an expression that does not compile as matching nothing, so
// the windows check it when the user confirms.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quarlo {

/// nullopt when `pattern` compiles as an ICU regular expression; else the reason, naming the
/// position (1-based, in characters) where ICU stopped.
std::optional<std::string> regularExpressionProblem(std::string_view pattern);

}  // namespace quarlo
