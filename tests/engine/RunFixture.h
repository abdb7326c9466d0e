// A job-run test bench: a data folder for the log, an input and an output folder, a private
// temporary folder, and a context whose dispatcher queues posted work on the test's thread
// and whose observer counts what the runs report.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "engine/OutputFile.h"
#include "engine/PrepFiles.h"
#include "support/RecordBuilders.h"

namespace quarlo::test {

// The engine tests write their records with the shared builders.
using testing::finalRecord;
using testing::initialRecord;
using testing::pipeline;
using testing::record;

/// Counts what a run reports to its owner.
struct CountingObserver : PrepObserver {
  void updateUIAfterPrep() override { ++uiUpdates; }
  void hideProgressIndicator() override { ++progressHidden; }
  void updatePreviewPanel() override { ++previewUpdates; }
  void showProgress(std::int64_t, std::int64_t) override { ++progressReports; }

  int uiUpdates = 0;
  int progressHidden = 0;
  int previewUpdates = 0;
  int progressReports = 0;
};

class RunFixture : public ::testing::Test {
 protected:
  RunFixture() {
    std::filesystem::create_directories(home / "docs");
    std::filesystem::create_directories(home / "in");
    std::filesystem::create_directories(home / "out");
    std::filesystem::create_directories(home / "tmp");
    ::setenv("TMPDIR", (home / "tmp").c_str(), 1);
    context.dispatcher = &dispatcher;
    context.observer = &observer;
  }
  ~RunFixture() override { ::unsetenv("TMPDIR"); }

  /// Writes `bytes` as input file `name` and adds it with `pipeline`.
  void addInput(const std::string& name, const std::string& bytes, std::vector<OperationRecord> pipeline) {
    writeFile(home / "in" / name, bytes);
    addRecord((home / "in" / name).string(), std::move(pipeline));
  }
  void addRecord(const std::string& path, std::vector<OperationRecord> pipeline) {
    context.inputFilesArray.push_back(testing::inputFile(path, std::move(pipeline)));
  }

  void runJob() { runJob((home / "out").string()); }
  void runJob(const std::string& outputFolder) {
    prepFiles(context, RunDictionary{.write = true, .outputURL = outputFolder});
    dispatcher.runAll();
  }
  void runPreview(std::uint64_t index) {
    context.request.selectedFileIndexes = IndexSet{index};
    prepFiles(context, RunDictionary{});
  }

  std::string output(const std::string& name) const { return readFile(home / "out" / name); }
  std::vector<std::string> logTexts() const {
    std::vector<std::string> texts;
    for (const LogEntry& entry : context.prepLog.entries()) texts.push_back(entry.text);
    return texts;
  }
  bool logHas(const std::string& text) const {
    for (const std::string& t : logTexts()) {
      if (t == text) return true;
    }
    return false;
  }
  std::string inPath(const std::string& name) const { return (home / "in" / name).string(); }
  bool temporaryFolderEmpty() const { return std::filesystem::is_empty(home / "tmp"); }
  /// The temporary files of runs left in the output folder.
  std::vector<std::string> partialFilesLeft() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(home / "out")) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with(kTemporaryFilePrefix)) names.push_back(name);
    }
    return names;
  }

  TempFolder home;
  QueueDispatcher dispatcher;
  CountingObserver observer;
  PrepContext context{[this] { return home / "docs"; }};
};

}  // namespace quarlo::test
