// Run control of the main window: the Run button (a stop request while a job runs; else the
// pipeline checks, the output folder found again from its bookmark, and a job run on its own
// thread), the window at the start and the end of a run, the status line, the progress
// indicator, and the commands Select Output Folder, Show Output Folder, Open Last Log and
// Clear Log.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "editor/MainWindowView.h"
#include "engine/PrepContext.h"
#include "model/InputFileRecord.h"
#include "model/UserDefaults.h"

namespace quarlo {

class JobEditor;
class PreviewPanel;

/// The problem texts of pipelines that hold a single-use operation (Set Initial or Final
/// Number of Columns, Join Columns, Join Lines, Rearrange Columns) more than once: per file
/// with a FileName, in list order, one text per such code in that order.
std::vector<std::string> singleUseOperationProblems(const std::vector<InputFileRecord>& inputFiles);

/// The output folder found from OutputFolderBookmark, or why it cannot be used.
struct OutputFolderCheck {
  bool remembered = false;          // a bookmark is stored
  std::optional<std::string> path;  // the usable folder
  std::string error;                // the failure text, when there is a bookmark but no folder
};

/// Resolves OutputFolderBookmark and tests the folder. A stale bookmark is made anew and the
/// fresh data stored at once.
OutputFolderCheck checkOutputFolder(UserDefaults& defaults);

class RunControl {
 public:
  RunControl(PrepContext& context, MainWindowView& view, UserDefaults& defaults, JobEditor& editor,
             PreviewPanel& preview);
  /// Waits for a run thread that is still alive (asking it to stop first).
  ~RunControl();
  RunControl(const RunControl&) = delete;
  RunControl& operator=(const RunControl&) = delete;

  bool runningJob() const { return context_.runningJob.load(); }

  void runButtonPressed();
  /// With `write`: the output folder, then a job run on a new thread. Without: a preview run.
  void startPrepFilesThreadInBackground(bool write);
  void updateUIBeforePrep();
  /// The end of a job run, on the owning thread while the run's thread waits.
  void updateUIAfterPrep();
  /// After a job run: hides the progress indicator and reaps the run's thread.
  void hideProgressIndicator();
  /// Progress of a job run, as the bytes read of all its input files.
  void updateProgressIndicator(std::int64_t bytesRead, std::int64_t bytesTotal);

  void updateStatusLabel(const std::string& statusString, std::int64_t type);
  void clearStatusLabelButtonClicked();

  void selectOutputFolder();
  void selectOutputFolderMenuItemClicked() { selectOutputFolder(); }
  void showOutputFolderMenuItemClicked();
  void openLastLogFileMenuItemClicked();
  void clearLogMenuItemClicked();

 private:
  /// The status line, in the error colour, when the desktop could not open `path`.
  void reportCouldNotOpen(const std::string& path);

  PrepContext& context_;
  MainWindowView& view_;
  UserDefaults& defaults_;
  JobEditor& editor_;
  PreviewPanel& preview_;
  std::thread runThread_;  // the thread of the last job run, until reaped
};

}  // namespace quarlo
