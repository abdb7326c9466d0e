// Composition of the main window's controller and its menu rules.
#include "editor/AppDelegate.h"

#include "model/DataFolder.h"

namespace quarlo {

AppDelegate::AppDelegate(MainWindowView& view, UserDefaults& defaults, MainThreadDispatcher& dispatcher,
                         std::function<std::filesystem::path()> documentsFolder)
    : context_(documentsFolder),
      jobEditor_(context_, view, defaults, previewPanel_),
      previewPanel_(context_, view, defaults, jobEditor_),
      runControl_(context_, view, defaults, jobEditor_, previewPanel_),
      handedOverFiles_(context_, jobEditor_),
      preferences_(defaults),
      previousJobs_(context_, jobEditor_, defaults, documentsFolder ? documentsFolder() : applicationDataFolder()),
      clipboardData_(defaults) {
  // Save Job from the clipboard data window saves its grid operations, and a restored
  // clipboard job is performed on its grid.
  previousJobs_.setClipboardWorkspace(&clipboardData_.workspace());
  context_.dispatcher = &dispatcher;
  context_.request.userDefaults = &defaults;
  context_.prepLog.setReloadLogTableView(&dispatcher, [&view] { view.reloadLogTable(); });
  context_.observer = this;
}

void AppDelegate::updateUIAfterPrep() { runControl_.updateUIAfterPrep(); }

void AppDelegate::hideProgressIndicator() {
  runControl_.hideProgressIndicator();
  handedOverFiles_.runEnded();  // the run's thread is reaped: the records are free again
}

void AppDelegate::showProgress(std::int64_t bytesRead, std::int64_t bytesTotal) {
  runControl_.updateProgressIndicator(bytesRead, bytesTotal);
}

bool AppDelegate::validateMenuItem(MenuCommand command, KeyWindow keyWindow) const {
  const bool idle = !context_.runningJob.load();
  const bool mainKey = keyWindow == KeyWindow::Main;
  const bool haveFiles = !context_.inputFilesArray.empty();
  switch (command) {
    case MenuCommand::ClearLog: return idle && !context_.prepLog.entries().empty();
    case MenuCommand::RemoveSelectedInputFiles: return idle && mainKey && !jobEditor_.selectedFileIndexes().empty();
    case MenuCommand::AddInputFile: return idle && mainKey;
    case MenuCommand::Run: return idle && mainKey && haveFiles;
    case MenuCommand::SaveJob: return (idle && mainKey && haveFiles) || keyWindow == KeyWindow::ClipboardData;
    case MenuCommand::Other: return true;
  }
  return true;
}

}  // namespace quarlo
