// The seam through which subcommands join quarlo-cli. main.cpp builds the CLI11 app, calls
// every function of kCommands once, parses the arguments and exits with the status the
// chosen subcommand left in the context.
//
// Adding a subcommand `frob`:
//   1. Write src/cli/FrobCommand.cpp (it is picked up by the build on its own) defining
//        void addFrobCommand(CLI::App& app, CommandContext& context)
//      which calls app.add_subcommand("frob", "...") , declares its options, and sets a
//      callback that does the work and stores its exit status in context.status (use
//      reportUsageError / statusForRunLog of CliMessages.h and ExitStatus.h).
//   2. Add its line to the list below: a declaration and its entry in kCommands.
// Options that CLI11 can check itself (a required argument, an existing file) fail during
// parsing and end with status 2 and CLI11's reason on standard error.
#pragma once

#include <iosfwd>
#include <vector>

#include <CLI/CLI.hpp>

#include "cli/ExitStatus.h"

namespace quarlo::cli {

/// What a subcommand reads and writes, and where it leaves its exit status. The streams are
/// the process's standard streams in quarlo-cli; a subcommand never writes to std::cout or
/// std::cerr directly.
struct CommandContext {
  std::istream& in;
  std::ostream& out;
  std::ostream& err;
  int status = exitstatus::Success;
};

/// Registers one subcommand on `app`; the callback it sets keeps `context` by reference.
using AddCommand = void (*)(CLI::App& app, CommandContext& context);

// The subcommands, in the order --help lists them: one line each.
void addInitCommand(CLI::App& app, CommandContext& context);
void addDescribeCommand(CLI::App& app, CommandContext& context);
void addGridCommand(CLI::App& app, CommandContext& context);
void addRunCommand(CLI::App& app, CommandContext& context);
void addPreviewCommand(CLI::App& app, CommandContext& context);
void addJobsCommand(CLI::App& app, CommandContext& context);

/// Every subcommand of quarlo-cli.
inline const std::vector<AddCommand> kCommands = {
    addInitCommand,
    addDescribeCommand,
    addGridCommand,
    addRunCommand,
    addPreviewCommand,
    addJobsCommand,
};

}  // namespace quarlo::cli
