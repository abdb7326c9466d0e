// Messages of quarlo-cli on standard error, in one shape: "quarlo-cli: <reason>".
#pragma once

#include <string_view>

#include "cli/Commands.h"

namespace quarlo::cli {

/// Writes "quarlo-cli: <reason>" and a line break to `err`.
void printError(std::ostream& err, std::string_view reason);

/// Reports arguments that cannot be used: prints the reason to the context's error stream and
/// sets its status to BadUsage. Returns BadUsage, so a callback can `return` it.
int reportUsageError(CommandContext& context, std::string_view reason);

}  // namespace quarlo::cli
