// The controller of the main window: one owner of the window's state for the life of the
// application, composed of the job editor (input files and pipelines), the preview panel
// and run control, over one PrepContext that job and preview runs read. It wires the runs'
// requests (log refreshes, progress, the end of a run) to those parts, and decides which
// menu commands of the main window are enabled.
#pragma once

#include <filesystem>
#include <functional>

#include "clipboard/ClipboardDataController.h"
#include "editor/HandedOverFiles.h"
#include "editor/JobEditor.h"
#include "editor/MainWindowView.h"
#include "editor/Preferences.h"
#include "editor/PreviewPanel.h"
#include "editor/PreviousJobs.h"
#include "editor/RunControl.h"
#include "engine/PrepContext.h"
#include "model/MainThreadDispatcher.h"
#include "model/UserDefaults.h"

namespace quarlo {

/// The menu commands whose availability depends on the main window's state.
enum class MenuCommand : std::uint8_t { AddInputFile, RemoveSelectedInputFiles, Run, SaveJob, ClearLog, Other };

/// Which window is key when a menu is validated.
enum class KeyWindow : std::uint8_t { None, Main, ClipboardData, PreviousJobs, Preferences };

class AppDelegate : private PrepObserver {
 public:
  /// `dispatcher` runs work on the thread that calls every method here; `documentsFolder`
  /// gives the folder that holds "Log" (by default the application's data folder).
  AppDelegate(MainWindowView& view, UserDefaults& defaults, MainThreadDispatcher& dispatcher,
              std::function<std::filesystem::path()> documentsFolder = {});
  AppDelegate(const AppDelegate&) = delete;
  AppDelegate& operator=(const AppDelegate&) = delete;

  PrepContext& context() { return context_; }
  JobEditor& jobEditor() { return jobEditor_; }
  PreviewPanel& previewPanel() { return previewPanel_; }
  RunControl& runControl() { return runControl_; }
  HandedOverFiles& handedOverFiles() { return handedOverFiles_; }
  Preferences& preferences() { return preferences_; }
  PreviousJobs& previousJobs() { return previousJobs_; }
  ClipboardDataController& clipboardData() { return clipboardData_; }

  /// Whether `command` is enabled. While a job runs, nothing that changes the input files
  /// list, starts a run, saves the job or clears its log is, because the run reads the
  /// records by position and writes its log as it goes.
  bool validateMenuItem(MenuCommand command, KeyWindow keyWindow) const;

 private:
  // What the runs report, on this thread.
  void updateUIAfterPrep() override;
  void hideProgressIndicator() override;
  void showProgress(std::int64_t bytesRead, std::int64_t bytesTotal) override;

  PrepContext context_;
  JobEditor jobEditor_;
  PreviewPanel previewPanel_;
  RunControl runControl_;
  HandedOverFiles handedOverFiles_;
  Preferences preferences_;
  PreviousJobs previousJobs_;
  ClipboardDataController clipboardData_;
};

}  // namespace quarlo
