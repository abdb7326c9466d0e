// Messages of quarlo-cli on standard error.
#include "cli/CliMessages.h"

#include <ostream>

namespace quarlo::cli {

void printError(std::ostream& err, std::string_view reason) {
  err << "quarlo-cli: " << reason << '\n';
}

int reportUsageError(CommandContext& context, std::string_view reason) {
  printError(context.err, reason);
  context.status = exitstatus::BadUsage;
  return context.status;
}

}  // namespace quarlo::cli
