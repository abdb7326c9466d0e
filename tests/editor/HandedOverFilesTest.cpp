// Files handed to the running application: added and selected at once when idle, held while
// a job runs (which reads the records by position) and added after it, and nothing at all
// for a hand-over without files.
#include <gtest/gtest.h>

#include "FakeMainWindowView.h"
#include "editor/MainWindowDefaults.h"
#include "model/Bookmark.h"

namespace quarlo {
namespace {

using testing::MainWindowHarness;

// A record without a path gives "", so the result has one entry per row and positions match the
// list.
std::vector<std::string> listedPaths(MainWindowHarness& h) {
  std::vector<std::string> paths;
  for (const InputFileRecord& file : h.files()) paths.push_back(file.filePath.value_or(""));
  return paths;
}

TEST(HandedOverFilesTest, WhileIdleTheFilesJoinTheListSelectedAsFromTheDesktop) {
  MainWindowHarness h;
  const std::string first = h.writeFile("first.csv", "a,b\n");
  h.editor().addInputFiles({first}, 0, false, false);
  // Plays the selection remembered from the last launch: the empty hand-over must leave it alone,
  // and the one with files must remove it.
  h.defaults.setInt(keys::LastSelectedFileIndex, 0);

  h.delegate.handedOverFiles().openFiles({});
  EXPECT_FALSE(h.editor().startedFromAppIcon()) << "bringing the window forward hands over nothing";
  EXPECT_TRUE(h.defaults.object(keys::LastSelectedFileIndex));

  const std::string second = h.writeFile("second.tsv", "a\tb\n");
  const std::string third = h.writeFile("third.txt", "x\n");
  // `first` is already listed at row 0 and is not added again; the two new files take rows 1 and
  // 2, which become the selection.
  h.delegate.handedOverFiles().openFiles({second, third, first});
  EXPECT_EQ(listedPaths(h), (std::vector<std::string>{first, second, third}));
  EXPECT_EQ(h.editor().selectedFileIndexes(), (IndexSet{1, 2}));
  EXPECT_TRUE(h.editor().startedFromAppIcon());
  EXPECT_FALSE(h.defaults.object(keys::LastSelectedFileIndex));
  EXPECT_TRUE(h.delegate.handedOverFiles().heldFiles().empty());
}

// The order of the steps is the point: one file is listed, the run starts, more files are handed
// over while it runs, and only after waitForRun() may they show up.
TEST(HandedOverFilesTest, DuringARunTheFilesWaitForItsEndAndTheRunWritesOnlyItsOwn) {
  MainWindowHarness h;
  const std::string input = h.writeFile("in.csv", "a,b\n");
  h.editor().addInputFiles({input}, 0, true, false);
  const std::string output = (h.scratch / "out").string();
  std::filesystem::create_directory(output);
  // The folder is created before its bookmark is made; the run's result is looked for in it at the
  // end.
  h.defaults.setText(keys::OutputFolderBookmark, *bookmark::create(output).data);

  h.run().runButtonPressed();
  // Without a run under way the calls below would take the idle path and the test would prove
  // nothing.
  ASSERT_TRUE(h.delegate.context().runningJob.load());
  const std::string early = h.writeFile("early.csv", "c,d\n");
  const std::string late = h.writeFile("late.csv", "e,f\n");
  h.delegate.handedOverFiles().openFiles({early});
  h.delegate.handedOverFiles().openFiles({late, early});
  EXPECT_EQ(listedPaths(h), (std::vector<std::string>{input}));
  // Held paths are kept as they came, repeats included. Duplicates go when the files are added:
  // three held paths become two new rows, 1 and 2.
  EXPECT_EQ(h.delegate.handedOverFiles().heldFiles(), (std::vector<std::string>{early, late, early}));
  h.waitForRun();

  EXPECT_EQ(h.view.statusText, "Job completed.");
  EXPECT_EQ(listedPaths(h), (std::vector<std::string>{input, early, late}));
  EXPECT_EQ(h.editor().selectedFileIndexes(), (IndexSet{1, 2}));
  EXPECT_TRUE(h.delegate.handedOverFiles().heldFiles().empty());
  EXPECT_TRUE(std::filesystem::exists(output + "/in.csv"));
  EXPECT_FALSE(std::filesystem::exists(output + "/early.csv")) << "the run took a file it had not been given";
}

}  // namespace
}  // namespace quarlo
