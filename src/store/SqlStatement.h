// One SQL statement with the values bound to its parameters. Every value that comes from a
// user (names, paths, search texts, operation arguments, job ids typed on a command line)
// travels here as a bound parameter, never spliced into the SQL text, so no text can change
// what a statement does. A bound text is stored exactly as the same text written as a quoted
// SQL literal would be, so the database holds the same values either way.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace quarlo {

/// A bound value: an integer or a text.
using SqlValue = std::variant<std::int64_t, std::string>;

struct SqlStatement {
  std::string sql;               // one statement, "?" for each parameter
  std::vector<SqlValue> params;  // bound in order to the "?" of `sql`
};

}  // namespace quarlo
