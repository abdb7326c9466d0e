// Run control: checks before a run, the output folder, the run's thread, the end-of-run
// steps, the status line and the log and folder commands.
#include "editor/RunControl.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <sys/stat.h>

#include "editor/JobEditor.h"
#include "editor/MainWindowDefaults.h"
#include "editor/PreviewPanel.h"
#include "engine/PrepFiles.h"
#include "model/Bookmark.h"
#include "model/Localized.h"
#include "model/OperationCode.h"

namespace quarlo {

namespace {

// An operation code that may occur at most once in a file's pipeline, and the message for a file
// that breaks this; "%@" takes the file name.
struct SingleUseRule {
  std::int64_t code;
  const char* problem;
};

// In the order the problems are reported for each file.
constexpr SingleUseRule kSingleUseRules[] = {
    {op::SetInitialNumberOfColumns, "%@: Only one Set Initial Number of Columns operation is allowed."},
    {op::SetFinalNumberOfColumns, "%@: Only one Set Final Number of Columns operation is allowed."},
    {op::JoinColumns, "%@: Only one Join Columns operation is allowed."},
    {op::JoinLines, "%@: Only one Join Lines operation is allowed."},
    {op::RearrangeColumns, "%@: Only one Rearrange Columns operation is allowed."},
};

constexpr const char* kInvalidOutputBookmark = "Output folder bookmark URL was invalid";

// Puts one text on each line, with no line break after the last.
std::string joined(const std::vector<std::string>& texts) {
  std::string text;
  for (const std::string& piece : texts) {
    if (!text.empty()) text += '\n';
    text += piece;
  }
  return text;
}

// Why `path` is no folder to write into, or nullopt when it is a folder.
std::optional<std::string> folderProblem(const std::string& path) {
  // stat follows symbolic links, so a link to a folder counts as a folder.
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    return localizedFormat("Output folder does not exist \"%@\" [%@]", {path, std::strerror(errno)});
  }
  if (!S_ISDIR(info.st_mode)) {
    // stat succeeded here and set no errno, so the reason text is made from ENOTDIR directly.
    return localizedFormat("Output URL is not a folder \"%@\" [%@]", {path, std::strerror(ENOTDIR)});
  }
  return std::nullopt;
}

}  // namespace

std::vector<std::string> singleUseOperationProblems(const std::vector<InputFileRecord>& inputFiles) {
  std::vector<std::string> problems;
  for (const InputFileRecord& file : inputFiles) {
    if (!file.fileName) continue;
    // Counted anew for each file: one Join Lines in each of two files is fine, two in the same
    // file are a problem.
    std::map<std::int64_t, int> counts;
    for (const OperationRecord& record : file.operations) ++counts[record.code()];
    // Going through the rules and not the counts fixes the message order and gives one message per
    // broken rule. A file with three Join Lines and two Join Columns gives two messages, Join
    // Columns first.
    for (const SingleUseRule& rule : kSingleUseRules)
      if (counts[rule.code] >= 2) problems.push_back(localizedFormat(rule.problem, {*file.fileName}));
  }
  return problems;
}

// Has three outcomes: nothing remembered (`remembered` false, no error), a remembered folder that
// cannot be used (`error` set, no path), and a usable one (`path` set). Callers tell them apart by
// `path` and `remembered`. It can also write to the defaults, when it renews a stale bookmark.
OutputFolderCheck checkOutputFolder(UserDefaults& defaults) {
  OutputFolderCheck check;
  const std::optional<nlohmann::json> data = defaults.object(keys::OutputFolderBookmark);
  if (!data) return check;
  check.remembered = true;
  if (!data->is_string()) {
    check.error = localized(kInvalidOutputBookmark);
    return check;
  }
  BookmarkResolution resolved = bookmark::resolve(data->get<std::string>());
  if (!resolved.path) {
    check.error = resolved.error.empty() ? localized(kInvalidOutputBookmark)
                                         : localizedFormat("Invalid bookmark URL to folder [%@]", {resolved.error});
    return check;
  }
  const std::string path = resolved.path->string();
  if (resolved.stale) {
    const BookmarkCreation fresh = bookmark::create(*resolved.path);
    if (!fresh.data) {
      check.error = localizedFormat("Invalid bookmark data to folder \"%@\" [%@]", {path, fresh.error});
      return check;
    }
    // The renewed bookmark is stored at once, before it is resolved again, so it stays in the
    // defaults even if one of the checks below fails.
    defaults.setText(keys::OutputFolderBookmark, *fresh.data);
    resolved = bookmark::resolve(*fresh.data);
    if (!resolved.path) {
      const std::string reason = resolved.error.empty() ? localized(kInvalidOutputBookmark) : resolved.error;
      check.error = localizedFormat("Invalid new bookmark URL to folder \"%@\" [%@]", {path, reason});
      return check;
    }
  }
  // Read again from `resolved`, since the renewed bookmark may have been resolved in the meantime;
  // `path` above only serves the error messages.
  const std::string folder = resolved.path->string();
  if (std::optional<std::string> problem = folderProblem(folder)) {
    check.error = std::move(*problem);
    return check;
  }
  check.path = folder;
  return check;
}

// Only references are kept, so all five objects must outlive this one, including the run's thread
// that the destructor waits for.
RunControl::RunControl(PrepContext& context, MainWindowView& view, UserDefaults& defaults, JobEditor& editor,
                       PreviewPanel& preview)
    : context_(context), view_(view), defaults_(defaults), editor_(editor), preview_(preview) {}

// A std::thread must not be destroyed while joinable. The stop is requested first so that the join
// waits only until the run's next check and not for the whole job.
RunControl::~RunControl() {
  if (!runThread_.joinable()) return;
  context_.stopJob.request();
  runThread_.join();
}

void RunControl::runButtonPressed() {
  if (context_.runningJob.load()) {
    context_.stopJob.request();  // the run ends at its next check, between files
    return;
  }
  if (context_.inputFilesArray.empty()) {
    view_.showAlertInWindow(localized("Add at least one input file."),
                            localized("You can either press the Add... button at the bottom of the Input Files list "
                                      "on the left, or drag and drop text files from the file manager into the Input "
                                      "Files list."));
    return;
  }
  // The problems of all files are collected before anything starts, so the user sees them in one
  // alert, and a single one keeps the whole job from running.
  const std::vector<std::string> problems = singleUseOperationProblems(context_.inputFilesArray);
  if (!problems.empty()) {
    view_.showAlertInWindow(localized("Invalid Operations"), joined(problems));
    return;
  }
  startPrepFilesThreadInBackground(true);
}

// With `write` false this only hands over to the preview panel; the checks, the stop flag and the
// run's thread below belong to a writing run.
void RunControl::startPrepFilesThreadInBackground(bool write) {
  if (!write) {
    preview_.startPreviewRun();
    return;
  }
  if (context_.inputFilesArray.empty()) {
    view_.showAlertInWindow(localized("No input files"), localized("Add one or more text files to the Input Files list."));
    return;
  }
  // A stop requested during an earlier run would otherwise still be set when the new one begins.
  context_.stopJob.clear();
  // Copied before the thread starts, so the run has its own selection to read and need not ask the
  // editor.
  context_.request.selectedFileIndexes = editor_.selectedFileIndexes();
  const OutputFolderCheck folder = checkOutputFolder(defaults_);
  if (!folder.path) {
    // The folder panel follows the sheet once it is dismissed, so the sheet is read first;
    // the user presses Run again once a folder is chosen.
    if (folder.remembered) {
      view_.showAlertInWindowThen(localized("Error"), folder.error, [this] { selectOutputFolder(); });
    } else {
      selectOutputFolder();
    }
    return;
  }
  // Assigning over a std::thread that is still joinable ends the process. This thread can still be
  // joinable if hideProgressIndicator has not run yet for the previous run.
  if (runThread_.joinable()) runThread_.join();  // a finished run not reaped yet
  // The window is switched to its running state before the thread exists, so the reset to 0 cannot
  // overwrite progress the run has reported.
  updateUIBeforePrep();
  view_.setProgressIndicatorValue(0);
  view_.setProgressIndicatorVisible(true);
  runThread_ = startJobRunThread(context_, RunDictionary{.write = true, .outputURL = *folder.path});
}

void RunControl::updateUIBeforePrep() {
  view_.setRunButtonTitle(localized("Stop"));
  // Keeps the user from changing the files list through the table during the run;
  // updateUIAfterPrep enables it again.
  view_.setFilesTableEnabled(false);
}

void RunControl::updateUIAfterPrep() {
  // Taken before anything else runs here, the preview of step 5 included, so the status
  // tells how this run went.
  const bool stopped = context_.stopJob.requested();
  // Warnings count as issues too, not just errors.
  const bool issues = context_.prepLog.atLeastOneError() || context_.prepLog.atLeastOneWarning();

  // The setting is worded as a negative, so without a stored value the folder is opened. A run
  // that produced no files reveals nothing.
  if (!defaults_.boolValue(keys::DontOpenOutputFolderAfterComplete, false) && !context_.outputFileURLsArray.empty()) {
    view_.revealInFileManager(context_.outputFileURLsArray);
  }
  if (defaults_.boolValue(keys::OpenLastLogAfterComplete, false)) openLastLogFileMenuItemClicked();
  // Quitting needs both the setting and a start from the app icon. It comes after the output and
  // the log were opened, and the steps below still run if the call returns.
  if (editor_.startedFromAppIcon() && defaults_.boolValue(keys::QuitAfterComplete, false)) {
    view_.terminateApplication();
  }
  view_.setFilesTableEnabled(true);
  view_.setRunButtonTitle(localized("Run Job"));
  // Refreshes the preview, which is not a writing run, so the button title set above stays "Run
  // Job".
  startPrepFilesThreadInBackground(false);
  // A stop outranks issues: a stopped run that also logged warnings is reported as stopped.
  if (stopped) {
    updateStatusLabel(localized("Job stopped by user"), 0);
  } else if (issues) {
    updateStatusLabel(localized("Job completed with issues. Check the log file."), 2);
  } else {
    updateStatusLabel(localized("Job completed."), 0);
  }
}

void RunControl::hideProgressIndicator() {
  view_.setProgressIndicatorVisible(false);
  // The run's thread posted this as its last act and waits for nothing more: joining it
  // here returns at once.
  if (runThread_.joinable()) runThread_.join();
}

// Turns byte counts into a percentage: 30 of 120 gives 25. A total of 0 would divide by zero, so
// the bar is left as it was; a count beyond the total, such as 130 of 120, is capped at 100.
void RunControl::updateProgressIndicator(std::int64_t bytesRead, std::int64_t bytesTotal) {
  if (bytesTotal <= 0) return;
  view_.setProgressIndicatorValue(100.0 * static_cast<double>(std::min(bytesRead, bytesTotal)) /
                                  static_cast<double>(bytesTotal));
}

void RunControl::updateStatusLabel(const std::string& statusString, std::int64_t type) {
  view_.setStatusLine(statusString, type, true);
}

void RunControl::clearStatusLabelButtonClicked() { view_.setStatusLine(std::string(), 0, false); }

// Lets the user pick the folder and stores it as a bookmark for checkOutputFolder to read. It does
// not start a run. Every early return in the callback leaves the previously stored folder in
// place.
void RunControl::selectOutputFolder() {
  OpenPanelOptions options;
  options.title = localized("Select Output Folder");
  options.prompt = localized("Select Output Folder");
  options.canChooseFiles = false;
  options.canChooseDirectories = true;
  options.canCreateDirectories = true;
  // The callback uses `this`, so this object must still exist when the panel answers.
  view_.showOpenPanel(options, [this](std::optional<std::vector<std::string>> paths) {
    if (!paths) return;  // cancelled
    if (paths->empty()) {
      view_.showAlert(localized("Nothing selected"), std::nullopt);
      return;
    }
    const std::string& path = paths->front();
    if (path.empty()) {
      view_.showAlert(localized("Output folder was nil"), std::nullopt);
      return;
    }
    const BookmarkCreation created = bookmark::create(path);
    if (!created.data) {
      view_.showAlert(localized("Error invalid bookmark to folder"),
                      created.error.empty() ? localized("Output folder bookmark was invalid") : created.error);
      return;
    }
    defaults_.setText(keys::OutputFolderBookmark, *created.data);
  });
}

// Does nothing when no folder was ever chosen. Problems with a remembered folder go to the log as
// warnings, without an alert.
void RunControl::showOutputFolderMenuItemClicked() {
  const OutputFolderCheck folder = checkOutputFolder(defaults_);
  if (!folder.remembered) return;
  if (!folder.path) {
    context_.prepLog.performAddToImportLog(LogLevel::Warning, folder.error);
    return;
  }
  // Returns the reason for a refusal, empty when access was granted. After a refusal there is
  // nothing to stop, hence the early return.
  const std::string refusal = bookmark::startAccessing(*folder.path);
  if (!refusal.empty()) {
    context_.prepLog.performAddToImportLog(
        LogLevel::Warning, localizedFormat("Could not access scoped folder \"%@\" [%@]", {*folder.path, refusal}));
    return;
  }
  const bool shown = view_.revealInFileManager({*folder.path});
  // Ends the access started above whether or not the folder could be shown, so starts and stops
  // stay paired.
  bookmark::stopAccessing(*folder.path);
  if (!shown) reportCouldNotOpen(*folder.path);
}

// Also called by updateUIAfterPrep, so its alerts can appear at the end of a run as well as from
// the menu.
void RunControl::openLastLogFileMenuItemClicked() {
  const std::filesystem::path path = context_.prepLog.logFilePath();
  std::error_code error;
  // A failure to examine the path also reads as "does not exist", because the error code overload
  // returns false instead of throwing.
  if (path.empty() || !std::filesystem::exists(path, error)) {
    view_.showAlert(localized("Last log file does not exist yet"), std::nullopt);
    return;
  }
  if (std::filesystem::is_directory(path, error)) {
    view_.showAlert(localized("Last log file should not be a folder"), std::nullopt);
    return;
  }
  if (!view_.openWithDefaultApplication(path.string())) reportCouldNotOpen(path.string());
}

void RunControl::reportCouldNotOpen(const std::string& path) {
  updateStatusLabel(localizedFormat("Could not open \"%@\".", {path}), 2);
}

void RunControl::clearLogMenuItemClicked() {
  // The log is emptied before the table reloads; the other way round the table would read the old
  // entries again.
  context_.prepLog.clear();
  view_.reloadLogTable();
}

}  // namespace quarlo
