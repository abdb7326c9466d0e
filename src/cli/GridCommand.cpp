// quarlo-cli grid OPSFILE: the clipboard data workspace without a window. Standard input is
// the clipboard text (read as a Refresh reads it; bytes that are not UTF-8 become U+FFFD, as
// a clipboard only ever holds text); the records of OPSFILE are performed in
// order as restoring a clipboard job performs them; standard output gets the joined text when
// the last record is a Join, else the grid as a JSON list of rows. A record that reports an
// error (the status line turns red) is named on standard error and the exit status is 1; the
// remaining records still run, as they would in the window. A text longer than the workspace
// reads is refused (status 2) before any record runs: the grid would be empty, which must
// not pass for success.
#include <memory>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "cli/CliMessages.h"
#include "cli/Commands.h"
#include "clipboard/ClipboardLimits.h"
#include "clipboard/ClipboardWorkspace.h"
#include "clipboard/UndoHistory.h"
#include "model/JobFile.h"
#include "model/OperationCode.h"
#include "model/Utf8.h"

namespace quarlo::cli {

namespace {

// The humble views of the window, as a command line has them: the clipboard holds standard
// input, alerts and red status texts are collected for standard error, the display is none.
struct CommandLineWindow : ClipboardPasteboard, ClipboardAlerts, StatusLine, ClipboardWindowView {
  std::optional<std::string> clipboardText;
  std::string problems;  // alert texts of the current record
  bool statusIsError = false;
  std::string statusText;

  std::optional<std::string> readText() override { return clipboardText; }
  bool writeText(std::string_view text) override {
    clipboardText = std::string(text);
    return true;
  }
  void showAlertSheet(std::string_view, std::string_view information) override { note(information); }
  void showErrorAlertSheet(std::string_view) override {}
  void showErrorAlert(std::string_view) override {}
  void showStatus(std::string_view text, bool isError) override {
    statusText = std::string(text);
    statusIsError = isError;
  }
  void showGrid(bool) override {}
  void refitColumns(std::size_t) override {}
  void reloadGrid() override {}
  void setTitle(std::string_view) override {}
  void setText(std::string_view) override {}
  void setToolbarItemsEnabled(bool) override {}

  void note(std::string_view text) {
    if (!problems.empty()) problems += ' ';
    for (char c : text) problems += c == '\n' ? ' ' : c;
  }
};

/// The most bytes of standard input read. UTF-8 never spends more than three bytes on one
/// UTF-16 unit (nor does a bad byte, which becomes one U+FFFD), so more bytes than this always
/// hold more characters than the grid takes; reading stops there instead of going on without
/// end (a device, a runaway pipe).
constexpr std::int64_t kMaxInputBytes = 3 * clipboard_limits::kMaxCharacters;

/// Standard input as the clipboard text, or nullopt (reported as bad usage) when it is longer
/// than the grid can hold; read in pieces, so that it is refused once it passes the limit.
std::optional<std::string> clipboardTextOf(CommandContext& context) {
  const auto refuse = [&context] {
    reportUsageError(context, "standard input: longer than the " + std::to_string(clipboard_limits::kMaxCharacters) +
                                  " characters the clipboard grid holds");
    return std::nullopt;
  };
  std::string bytes;
  char buffer[65536];
  while (context.in.read(buffer, sizeof buffer) || context.in.gcount() > 0) {
    bytes.append(buffer, static_cast<std::size_t>(context.in.gcount()));
    if (static_cast<std::int64_t>(bytes.size()) > kMaxInputBytes) return refuse();
  }
  std::string text = utf8::validated(bytes);
  if (static_cast<std::int64_t>(utf8::utf16Length(text)) > clipboard_limits::kMaxCharacters) return refuse();
  return text;
}

nlohmann::json gridAsJson(const Grid& grid) {
  nlohmann::json rows = nlohmann::json::array();
  for (const GridRow& row : grid) rows.push_back(row);
  return rows;
}

int runGrid(CommandContext& context, const std::string& opsPath) {
  const JsonReadResult<std::vector<OperationRecord>> operations = readOperationsFile(opsPath);
  if (!operations.ok()) return reportUsageError(context, operations.error);

  CommandLineWindow window;
  UndoHistory undo;
  ClipboardWorkspace workspace(ClipboardWindowServices{window, undo, window, window, window});
  window.clipboardText = clipboardTextOf(context);
  if (!window.clipboardText) return context.status;
  workspace.refreshDataFromClipboard();

  int status = exitstatus::Success;
  if (!window.problems.empty()) {
    printError(context.err, "standard input: " + window.problems);
    status = exitstatus::LogHasProblems;
  }
  const std::vector<OperationRecord>& records = *operations.value;
  for (std::size_t i = 0; i < records.size(); ++i) {
    window.problems.clear();
    workspace.performClipboardDataOperation(records[i]);
    if (!window.statusIsError) continue;
    std::string reason = opsPath + ": record " + std::to_string(i) + " (" + operationTitle(records[i].code()) +
                         "): " + window.statusText;
    if (!window.problems.empty()) reason += " (" + window.problems + ")";
    printError(context.err, reason);
    status = exitstatus::LogHasProblems;
  }

  if (!records.empty() && records.back().code() == op::Join) {
    context.out << workspace.clipboardDataString().value_or("");
  } else {
    context.out << gridAsJson(workspace.clipboardDataArray()).dump() << '\n';
  }
  return status;
}

}  // namespace

void addGridCommand(CLI::App& app, CommandContext& context) {
  CLI::App* command =
      app.add_subcommand("grid", "Perform grid operations on standard input as the clipboard data window does");
  auto opsPath = std::make_shared<std::string>();
  command->add_option("OPSFILE", *opsPath, "A JSON list of grid operation records")->required();
  command->callback([&context, opsPath] { context.status = runGrid(context, *opsPath); });
}

}  // namespace quarlo::cli
