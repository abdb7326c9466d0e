// quarlo-cli: builds the command line from the registered subcommands, parses it, and maps
// the outcome to an exit status. The work itself lives in the subcommands' files.
#include <exception>
#include <iostream>
#include <string>

#include <CLI/CLI.hpp>

#include "cli/CliMessages.h"
#include "cli/Commands.h"
#include "cli/ExitStatus.h"
#include "engine/DateEnvironment.h"

namespace {

using namespace quarlo::cli;

/// The first argument when it names no subcommand and is no option, else empty. CLI11 would
/// report such a word by what it was missing ("A subcommand is required"), which changes as
/// subcommands are added; a named reason is clearer and stays the same.
std::string unknownSubcommand(const CLI::App& app, int argc, char** argv) {
  if (argc < 2 || argv[1][0] == '-') return {};
  const std::string word = argv[1];
  const auto known = app.get_subcommands([&](const CLI::App* sub) { return sub->check_name(word); });
  return known.empty() ? word : std::string();
}

/// CLI11's failure messages in the shape of every other message of quarlo-cli.
std::string failureMessage(const CLI::App*, const CLI::Error& error) {
  return "quarlo-cli: " + std::string(error.what()) + "\nRun with --help for more information.\n";
}

}  // namespace

int main(int argc, char** argv) {
  // Dates in the log and in reformatted columns follow the user's locale (LC_ALL, LC_TIME,
  // LANG), not the LC_MESSAGES that ICU would pick on its own.
  quarlo::initializeLocaleFromEnvironment();
  CLI::App app{"Prepares delimited text with Quarlo jobs, without a display.", "quarlo-cli"};
  app.set_version_flag("--version", "quarlo-cli " QUARLO_VERSION);
  app.require_subcommand(1);

  CommandContext context{std::cin, std::cout, std::cerr};
  for (AddCommand add : kCommands) add(app, context);
  app.failure_message(failureMessage);

  if (const std::string word = unknownSubcommand(app, argc, argv); !word.empty()) {
    printError(std::cerr, "unknown subcommand \"" + word + "\"; run quarlo-cli --help for the list");
    return exitstatus::BadUsage;
  }

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // Help and version end with CLI11's own success code; every other parse failure is
    // bad usage, whatever code CLI11 attaches to it.
    const int code = app.exit(error, std::cout, std::cerr);
    return code == 0 ? exitstatus::Success : exitstatus::BadUsage;
  } catch (const std::exception& failure) {
    // The core reports failures as values; this only keeps a fault from ending the process
    // without a word. The work did not finish, which the log-problem status stands for.
    printError(std::cerr, failure.what());
    return exitstatus::LogHasProblems;
  }
  return context.status;
}
