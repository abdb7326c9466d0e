// The exit statuses of quarlo-cli, shared by every subcommand.
#pragma once

namespace quarlo::cli {

namespace exitstatus {
/// The work ran and its log holds no error and no warning.
inline constexpr int Success = 0;
/// The work ran, but its log holds an error or a warning (an input file that could not be
/// opened, for one).
inline constexpr int LogHasProblems = 1;
/// Bad usage, or arguments that cannot be used (a missing or malformed job file, an output
/// folder that does not exist). The reason goes to standard error.
inline constexpr int BadUsage = 2;
}  // namespace exitstatus

/// The status of work that ran: LogHasProblems when its log holds an error or a warning.
constexpr int statusForRunLog(bool logHasErrorOrWarning) {
  return logHasErrorOrWarning ? exitstatus::LogHasProblems : exitstatus::Success;
}

}  // namespace quarlo::cli
