// The previous jobs controller of a real controller, with its job store (a real quarlo.db)
// in the test's scratch folder, a fake main window and fake Previous Jobs windows, and a
// clock that dates the saves 2018-05-30 14:02:11 in New York plus one second per save.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "support/StoreTestSupport.h"
#include "FakeMainWindowView.h"
#include "FakePreviousJobsView.h"
#include "editor/PreviousJobs.h"
#include "model/OperationCode.h"
#include "support/RecordBuilders.h"

namespace quarlo::testing {

/// The records as the job store keeps them, one text per record: every integer argument (0
/// when absent) and every text argument (empty when absent, an integer in decimal), so that
/// records saved and read back compare equal to the ones they were saved from.
inline std::vector<std::string> storedForm(const std::vector<OperationRecord>& records) {
  std::vector<std::string> texts;
  for (const OperationRecord& record : records) {
    std::string text = std::to_string(record.code());
    for (RecordKey key : {RecordKey::IntArg1, RecordKey::IntArg2, RecordKey::IntArg3, RecordKey::IntArg4, RecordKey::IntArg5})
      text += "|" + std::to_string(record.intValue(key, 0));
    for (RecordKey key : {RecordKey::Arg1, RecordKey::Arg2, RecordKey::Arg3, RecordKey::Arg4, RecordKey::Arg5}) {
      const RecordValue* value = record.get(key);
      text += "|";
      if (value) text += std::holds_alternative<std::int64_t>(*value) ? std::to_string(std::get<std::int64_t>(*value)) : std::get<std::string>(*value);
    }
    texts.push_back(text);
  }
  return texts;
}

class PreviousJobsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    jobs().setView(view);
    jobs().store().setLogSink([this](const std::string& text) { storeLog.push_back(text); });
    jobs().store().setClock([this] {
      return std::chrono::system_clock::time_point{std::chrono::seconds{1527703331 + saves_++}};
    });
    jobs().setupDatabase();
    ASSERT_TRUE(view.alerts.empty());
  }

  PreviousJobs& jobs() { return h.delegate.previousJobs(); }
  std::filesystem::path dbFile() const { return h.scratch / "quarlo.db"; }
  std::vector<std::string> raw(const std::string& sql) const { return quarlo::test::rawQuery(dbFile(), sql); }

  /// Adds CSV files with these names to the main window, unselected; each keeps its default
  /// pipeline. Returns their paths.
  std::vector<std::string> addFiles(const std::vector<std::string>& names) {
    std::vector<std::string> paths;
    for (const std::string& name : names) paths.push_back(h.writeFile(name, "a,b\n1,2\n"));
    h.editor().addInputFiles(paths, h.files().size(), false, false);
    return paths;
  }
  /// Puts a Skip Line operation skipping lines that contain `text` before file `index`'s final one.
  void addSkipLine(std::size_t index, const std::string& text) {
    std::vector<OperationRecord>& pipeline = h.files()[index].operations;
    pipeline.insert(pipeline.end() - 1, record(op::SkipLine, {{RecordKey::IntArg1, 2}, {RecordKey::Arg1, text}}));
  }
  /// Save Job from the main window with `name`, through the sheet.
  void saveFromMainWindow(const std::string& name) {
    jobs().saveJobMenuItemClicked(SaveJobSheetParent::MainWindow);
    jobs().saveJobWindowSaveButtonClicked(name);
  }
  /// The names of the listed jobs, top to bottom.
  std::vector<std::string> listedNames() {
    std::vector<std::string> names;
    for (std::size_t row = 0; row < jobs().jobsCount(); ++row) names.push_back(jobs().jobName(row));
    return names;
  }
  std::size_t rowNamed(const std::string& name) {
    for (std::size_t row = 0; row < jobs().jobsCount(); ++row)
      if (jobs().jobName(row) == name) return row;
    ADD_FAILURE() << "no listed job is named " << name;
    return 0;
  }
  /// Selects the job of that name alone, as a click in the jobs table does.
  void selectJob(const std::string& name) { jobs().jobsTableSelectionDidChange(IndexSet{rowNamed(name)}); }

  MainWindowHarness h;
  FakePreviousJobsView view;
  std::vector<std::string> storeLog;

 private:
  long saves_ = 0;
};

}  // namespace quarlo::testing
