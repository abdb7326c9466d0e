// The input files list: scanning and the default pipeline, duplicates, removing and the
// selection that follows, files from the desktop, and remembering the list across launches.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "FakeMainWindowView.h"
#include "editor/InputFileScanner.h"
#include "editor/MainWindowDefaults.h"
#include "model/Bookmark.h"
#include "model/OperationCode.h"

namespace quarlo {
namespace {

using testing::MainWindowHarness;

// `bytes` is a std::string so that it can hold a zero byte. A "{}" in `logged` stands for the
// file's full path, which is known only once the file has been written.
struct ScanCase {
  const char* name;
  const char* fileName;
  std::string bytes;
  std::int64_t type;
  const char* logged;  // the entry after "Scanning", or "" for none
};

// Each case is one file that is written, added and then checked for its type, its encoding and the
// exact log. The zero-byte case passes the length 5 explicitly, because a plain literal would end
// at its first byte.
TEST(InputFileScanTest, TypesEveryKindOfStart) {
  const std::string euro = "\xE2\x82\xAC";  // three bytes in UTF-8
  // A CSV sample of exactly 16384 bytes whose last character is cut after its first byte.
  std::string cutCsv(kScanSampleBytes - 1, 'a');
  cutCsv[100] = ',';
  // The sample ends after 16383 letters and the first byte of the euro sign; the other two bytes
  // lie beyond it. Such a cut must not be taken for text that is not UTF-8, which would give a
  // tab-delimited file and a log entry.
  cutCsv += euro + ",b\n";
  const ScanCase cases[] = {
      {"tab wins over the .csv name", "t.csv", "a\tb,c\n", fileType::TabDelimited, ""},
      {"pipe", "p.txt", "a|b\n", fileType::PipeDelimited, ""},
      {"upper-case .CSV name", "U.CSV", "a,b\n", fileType::CSV, ""},
      {"txt without tab or pipe", "plain.txt", "a,b\n", fileType::TabDelimited, ""},
      {"empty file, silently", "empty.csv", "", fileType::TabDelimited, ""},
      {"not UTF-8 stays tab-delimited", "latin.csv", "caf\xE9,b\n", fileType::TabDelimited,
       "Could not encode first line using encoding UTF-8 in \"{}\""},
      {"zero byte first", "zero.csv", std::string("\0a,b\n", 5), fileType::CSV, "First line was empty in \"{}\""},
      {"sample cut inside a character", "big.csv", cutCsv, fileType::CSV, ""},
  };
  for (const ScanCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new harness for each case, so the log holds the entries of this file alone.
    MainWindowHarness h;
    const std::string path = h.writeFile(c.fileName, c.bytes);
    h.editor().addInputFiles({path}, 0, false, false);
    ASSERT_EQ(h.files().size(), 1u);
    EXPECT_EQ(h.files()[0].fileType, c.type);
    // The encoding stays 4 in each case, even for the file whose first line cannot be decoded.
    EXPECT_EQ(h.files()[0].fileEncoding, 4);
    // The "Scanning" entry names the file only, while the entries after it give the whole path.
    std::vector<std::string> expected{std::string("Scanning \"") + c.fileName + "\""};
    std::string logged = c.logged;
    if (const std::size_t at = logged.find("{}"); at != std::string::npos) logged.replace(at, 2, path);
    if (!logged.empty()) expected.push_back(logged);
    EXPECT_EQ(h.logTexts(), expected);
  }
}

TEST(InputFileScanTest, UnreadableFileIsAddedWithAnErrorEntry) {
  MainWindowHarness h;
  // Nothing is written under this path, so opening it fails; the file is listed all the same, as
  // tab-delimited in spite of its .csv name.
  const std::string missing = (h.scratch / "gone.csv").string();
  h.editor().addInputFiles({missing}, 0, false, false);
  ASSERT_EQ(h.files().size(), 1u);
  EXPECT_EQ(h.files()[0].fileType, fileType::TabDelimited);
  EXPECT_EQ(h.logTexts().back(), "Error 2: Could not open \"" + missing + "\" for scan");
}

// A FIFO nobody writes into is scanned at once instead of holding the window until a writer
// comes, and listed like an empty file.
TEST(InputFileScanTest, AFifoIsAddedWithoutWaitingForAWriter) {
  MainWindowHarness h;
  const std::string fifo = (h.scratch / "pipe.csv").string();
  // Mode 0600 lets the test's own user open it. A plain open for reading would then block until a
  // writer comes, which is what the scan has to avoid.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  h.editor().addInputFiles({fifo}, 0, false, false);
  ASSERT_EQ(h.files().size(), 1u);
  EXPECT_EQ(h.files()[0].fileType, fileType::TabDelimited);
}

// The initial flags add up from 1 and 16 for splitting and 32 for removing quotes, so CSV gets 49
// and the other two types 17. dontAutoSplit takes away the two splitting bits: 49 becomes 32 and
// 17 becomes 0. The final flag 1 goes with CSV alone, and the unknown type 7 is treated as CSV.
TEST(DefaultPipelineTest, SeparatorsQuotesAndAutoSplit) {
  struct Case {
    std::int64_t type;
    bool dontAutoSplit;
    std::int64_t initialFlags;
    std::int64_t finalFlags;
    const char* separator;
  };
  const Case cases[] = {
      {fileType::CSV, false, 49, 1, ","},         {fileType::CSV, true, 32, 1, ","},
      {fileType::TabDelimited, false, 17, 0, "\t"}, {fileType::PipeDelimited, false, 17, 0, "|"},
      {fileType::PipeDelimited, true, 0, 0, "|"},  {7, false, 49, 1, ","},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "type " << c.type << " dontAutoSplit " << c.dontAutoSplit);
    const std::vector<OperationRecord> pipeline = defaultPipeline(c.type, "in.csv", c.dontAutoSplit);
    ASSERT_EQ(pipeline.size(), 2u);
    const OperationRecord& initial = pipeline[0];
    const OperationRecord& final = pipeline[1];
    EXPECT_EQ(initial.code(), op::Initial);
    EXPECT_EQ(initial.intValue(RecordKey::IntArg1), c.initialFlags);
    EXPECT_EQ(initial.intValue(RecordKey::IntArg2), 4);
    // These two keys are used by the final operation only; in the initial record they must be
    // absent, not just zero or empty.
    EXPECT_FALSE(initial.has(RecordKey::IntArg3));
    EXPECT_FALSE(initial.has(RecordKey::Arg4));
    EXPECT_EQ(initial.textValue(RecordKey::Arg1), "\n");
    EXPECT_EQ(initial.textValue(RecordKey::Arg2), c.separator);
    EXPECT_EQ(final.code(), op::Final);
    EXPECT_EQ(final.intValue(RecordKey::IntArg1), c.finalFlags);
    EXPECT_EQ(final.intValue(RecordKey::IntArg2), 4);
    EXPECT_EQ(final.intValue(RecordKey::IntArg3), 2);
    EXPECT_EQ(final.textValue(RecordKey::Arg2), c.separator);
    EXPECT_EQ(final.textValue(RecordKey::Arg4), "in.csv");
  }
}

TEST(InputFilesListTest, APathIsListedOnce) {
  MainWindowHarness h;
  const std::string a = h.writeFile("a.csv", "x\n");
  const std::string b = h.writeFile("b.csv", "y\n");
  // Repeats are dropped within one call as well as against the list: `a` comes twice here, and `b`
  // comes again in the next call.
  h.editor().addInputFiles({a, a, b}, 0, true, false);
  h.editor().addInputFiles({b}, 2, true, false);
  ASSERT_EQ(h.files().size(), 2u);
  EXPECT_EQ(h.editor().inputFilesSet(), (std::set<std::string>{a, b}));
  EXPECT_EQ(h.editor().selectedFileIndexes(), (IndexSet{0, 1})) << "nothing new, no new selection";
}

// Runs in `folder` as the working folder until the end of the scope.
class WorkingFolder {
 public:
  // The working folder belongs to the whole process, so the old one is remembered here before the
  // change.
  explicit WorkingFolder(const std::filesystem::path& folder) : old_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  // Runs on an early return from a failed ASSERT too, so later tests do not start in a scratch
  // folder that is gone.
  ~WorkingFolder() { std::filesystem::current_path(old_); }

 private:
  std::filesystem::path old_;
};

// The same file is named in five ways: relative on the command line, with "..", as an absolute
// path, with "//./" in the panel, and through a link. The first four must end up as one row; the
// link gets its own.
TEST(InputFilesListTest, PathsAreMadeAbsoluteAndCleanedSoAFileIsListedOnce) {
  MainWindowHarness h;
  const std::string file = h.writeFile("data/customers.csv", "a,b\n");
  std::filesystem::create_directory(h.scratch / "other");
  std::filesystem::create_directory_symlink(h.scratch / "data", h.scratch / "link");
  // Declared after the harness, so the old working folder is back before the scratch folder is
  // destroyed.
  const WorkingFolder inScratch(h.scratch.path());
  h.editor().application({"data/customers.csv"});  // the command line
  h.editor().filesTableViewAcceptFileDrop({"./other/../data/customers.csv", file}, 1);  // a drop
  h.editor().addInputFileMenuItemClicked();
  h.view.answerOpenPanel(std::vector<std::string>{"data//./customers.csv"});
  ASSERT_EQ(h.files().size(), 1u) << "one file, whichever way it was named";
  EXPECT_EQ(h.files()[0].filePath, file);
  EXPECT_EQ(h.files()[0].fileName, "customers.csv");
  EXPECT_EQ(h.editor().inputFilesSet(), (std::set<std::string>{file}));

  // Cleaning a path works on its text and does not follow links, so the linked name counts as
  // another file.
  h.editor().addInputFiles({"link/customers.csv"}, 1, false, false);
  ASSERT_EQ(h.files().size(), 2u);
  EXPECT_EQ(h.files()[1].filePath, (h.scratch / "link" / "customers.csv").string()) << "a link stays as named";
}

TEST(InputFilesListTest, AFileGivenByARelativePathComesBackWithItsPipeline) {
  MainWindowHarness first;
  const std::string file = first.writeFile("data/customers.csv", "a,b\n");
  {
    // Ends with the inner block, so the list is stored and loaded from another working folder; a
    // path kept in relative form would no longer lead to the file.
    const WorkingFolder inScratch(first.scratch.path());
    first.editor().application({"data/customers.csv"});
  }
  // Put between the initial and the final operation. The pipeline now has three records where a
  // default one has two, so the size checked at the end tells a restored pipeline from a new one.
  first.files()[0].operations.insert(first.files()[0].operations.begin() + 1, OperationRecord(op::SkipLine));
  first.editor().storeLastOpenedFiles();

  MainWindowHarness second;
  // The second harness has defaults of its own; copying these two keys plays the next launch. The
  // dereference needs both to have been stored.
  for (const char* key : {keys::LastOpenedFiles, keys::LastOperations}) second.defaults.setObject(key, *first.defaults.object(key));
  second.editor().loadLastOpenedFiles();
  ASSERT_EQ(second.files().size(), 1u);
  EXPECT_EQ(second.files()[0].filePath, file);
  EXPECT_EQ(second.files()[0].operations.size(), 3u) << "the pipeline is found under the file's path";
}

// Rows count from 0: inserting at row 1 puts the block between a.csv and d.csv, on rows 1 and 2.
TEST(InputFilesListTest, NewFilesAreInsertedAsOneSelectedBlock) {
  MainWindowHarness h;
  h.editor().addInputFiles({h.writeFile("a.csv", "1\n"), h.writeFile("d.csv", "4\n")}, 0, false, false);
  // The third argument asks for the new files to be selected; the call before passes false and
  // leaves them unselected.
  h.editor().addInputFiles({h.writeFile("b.csv", "2\n"), h.writeFile("c.csv", "3\n")}, 1, true, false);
  std::vector<std::string> names;
  for (std::size_t row = 0; row < h.files().size(); ++row) names.push_back(h.editor().filesTableText(row));
  EXPECT_EQ(names, (std::vector<std::string>{"a.csv", "b.csv", "c.csv", "d.csv"}));
  EXPECT_EQ(h.editor().selectedFileIndexes(), (IndexSet{1, 2}));
  EXPECT_EQ(h.view.shownFileSelection, (IndexSet{1, 2}));
  EXPECT_EQ(h.view.rightSide, RightSide::Main);
}

// The new selection is the row before the first removed one: removing 2 and 3 selects 1. With row
// 0 among the removed there is no such row, so row 0 of what is left is taken, and an emptied list
// selects nothing and shows the help side.
TEST(InputFilesListTest, RemovingSelectsTheRowBeforeTheRemovedOnes) {
  struct Case {
    const char* name;
    int files;
    IndexSet removed;
    IndexSet selectedAfter;
  };
  const Case cases[] = {
      {"rows 2 and 3 of five", 5, {2, 3}, {1}},
      {"rows 0 and 1 of three", 3, {0, 1}, {0}},
      {"the last row of two", 2, {1}, {0}},
      {"all rows", 2, {0, 1}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MainWindowHarness h;
    std::vector<std::string> paths;
    for (int i = 0; i < c.files; ++i) paths.push_back(h.writeFile(std::to_string(i) + ".txt", "x\n"));
    h.editor().addInputFiles(paths, 0, false, false);
    h.editor().filesTableSelectionDidChange(c.removed);
    h.editor().removeSelectedInputFilesMenuItemClicked();
    EXPECT_EQ(h.files().size(), static_cast<std::size_t>(c.files) - c.removed.count());
    // The set of listed paths has to shrink with the list, or a removed file would still count as
    // listed.
    EXPECT_EQ(h.editor().inputFilesSet().size(), h.files().size());
    EXPECT_EQ(h.editor().selectedFileIndexes(), c.selectedAfter);
    EXPECT_EQ(h.view.rightSide, c.selectedAfter.empty() ? RightSide::Help : RightSide::Main);
  }
}

TEST(InputFilesListTest, FilesFromTheCommandLineGoAfterTheRememberedOnesSelected) {
  MainWindowHarness h;
  // A remembered index that must not win over the files just given; application() is expected to
  // remove the key.
  h.defaults.setInt(keys::LastSelectedFileIndex, 3);
  h.editor().addInputFiles({h.writeFile("old.csv", "x\n")}, 0, false, false);
  h.editor().application({h.writeFile("new.csv", "y\n")});
  EXPECT_EQ(h.editor().filesTableText(0), "old.csv");
  EXPECT_EQ(h.editor().filesTableText(1), "new.csv");
  EXPECT_EQ(h.editor().selectedFileIndexes(), (IndexSet{1}));
  EXPECT_TRUE(h.editor().startedFromAppIcon());
  EXPECT_FALSE(h.defaults.object(keys::LastSelectedFileIndex));
}

TEST(InputFilesListTest, AddInputFilePanelAddsAtTheEndAndCancelDoesNothing) {
  MainWindowHarness h;
  h.editor().addInputFiles({h.writeFile("a.csv", "x\n")}, 0, false, false);
  h.editor().addInputFileMenuItemClicked();
  ASSERT_EQ(h.view.openPanels.size(), 1u);
  EXPECT_EQ(h.view.openPanels[0].title, "Add Input File");
  EXPECT_EQ(h.view.openPanels[0].prompt, "Add");
  EXPECT_EQ(h.view.openPanels[0].allowedFileTypes, (std::vector<std::string>{"txt", "tab", "csv", "tsv"}));
  EXPECT_TRUE(h.view.openPanels[0].allowsMultipleSelection);
  // The panel's completion does the adding, so the list grows only at this point; the new file
  // goes to the end, row 1, and is selected.
  h.view.answerOpenPanel(std::vector<std::string>{h.writeFile("b.csv", "y\n")});
  EXPECT_EQ(h.editor().filesTableText(1), "b.csv");
  EXPECT_EQ(h.editor().selectedFileIndexes(), (IndexSet{1}));

  h.editor().addInputFileMenuItemClicked();
  // nullopt is the cancelled panel, which is different from an empty list of paths.
  h.view.answerOpenPanel(std::nullopt);
  EXPECT_EQ(h.files().size(), 2u);
}

TEST(InputFilesListTest, ShowInFinderRevealsTheOneSelectedFile) {
  MainWindowHarness h;
  const std::string a = h.writeFile("a.csv", "x\n");
  h.editor().addInputFiles({a, h.writeFile("b.csv", "y\n")}, 0, false, false);
  // Pressed three times in all: with nothing selected, with two rows and with one. Only the last
  // may reach the desktop.
  h.editor().showInFinderButtonPressed();
  h.editor().filesTableSelectionDidChange(IndexSet{0, 1});
  h.editor().showInFinderButtonPressed();
  EXPECT_TRUE(h.view.revealed.empty());
  h.editor().filesTableSelectionDidChange(IndexSet{0});
  h.editor().showInFinderButtonPressed();
  EXPECT_EQ(h.view.revealed, (std::vector<std::vector<std::string>>{{a}}));
  EXPECT_EQ(h.view.statusText, "");

  // The same press with a desktop that refuses: the failure goes to the status line with type 2.
  h.view.desktopCanOpen = false;
  h.editor().showInFinderButtonPressed();
  EXPECT_EQ(h.view.statusText, "Could not open \"" + a + "\".");
  EXPECT_EQ(h.view.statusType, 2);
}

TEST(RememberedFilesTest, RestoresFilesWithTheirPipelinesAndDropsWhatIsGone) {
  MainWindowHarness first;
  const std::string kept = first.writeFile("kept.csv", "a,b\n");
  const std::string deleted = first.writeFile("deleted.csv", "c,d\n");
  first.editor().addInputFiles({kept, deleted}, 0, true, false);
  // Makes the pipeline differ from the default one, so the comparison after the launch proves that
  // it was restored and not built anew.
  first.files()[0].operations.insert(first.files()[0].operations.begin() + 1, OperationRecord(op::TrimLine));
  first.editor().storeLastOpenedFiles();
  // Removed only after the list was stored, so the next launch finds a bookmark whose file is
  // gone.
  std::filesystem::remove(deleted);

  // The count is not tied to one harness, and `first` is still alive, so the test compares with
  // the value before the launch. One restored file adds one access, the missing file adds none,
  // and the end of the inner block gives it back.
  const std::size_t accessBefore = bookmark::openAccessCount();
  {  // the next launch: the same defaults, a new controller
    MainWindowHarness launch;
    launch.defaults.setObject(keys::LastOpenedFiles, *first.defaults.object(keys::LastOpenedFiles));
    launch.defaults.setObject(keys::LastOperations, *first.defaults.object(keys::LastOperations));
    launch.editor().loadLastOpenedFiles();
    ASSERT_EQ(launch.files().size(), 1u);
    EXPECT_EQ(launch.files()[0].filePath, kept);
    EXPECT_EQ(launch.files()[0].operations, first.files()[0].operations);
    EXPECT_TRUE(launch.editor().selectedFileIndexes().empty()) << "restored files are not selected";
    const std::vector<std::string> log = launch.logTexts();
    // Searched for and not compared as a whole, since scanning the kept file writes entries of its
    // own.
    EXPECT_NE(std::find(log.begin(), log.end(), "File does not exist \"" + deleted + "\""), log.end());
    EXPECT_EQ(bookmark::openAccessCount(), accessBefore + 1);
  }
  EXPECT_EQ(bookmark::openAccessCount(), accessBefore) << "access ends with the controller";
}

TEST(RememberedFilesTest, AFolderInPlaceOfAFileAndBadBookmarksAreWarnings) {
  MainWindowHarness h;
  const std::string path = h.writeFile("was-a-file", "x\n");
  // Made while the path is still a regular file; a folder takes its place afterwards, so the
  // bookmark resolves but leads to the wrong kind of thing.
  const std::string data = *bookmark::create(path).data;
  std::filesystem::remove(path);
  std::filesystem::create_directory(path);  // another inode: the bookmark is stale, made anew
  // Three entries that must each be skipped without stopping the load: a folder, a text that is no
  // bookmark, and a number where a text belongs.
  h.defaults.setObject(keys::LastOpenedFiles, nlohmann::json::array({data, "not a bookmark", 7}));
  h.editor().loadLastOpenedFiles();
  EXPECT_TRUE(h.files().empty());
  // The second bad bookmark repeats the first one's text, which the log folds.
  EXPECT_EQ(h.logTexts(), (std::vector<std::string>{"File is actually a directory \"" + path + "\"",
                                                    "Could not create bookmark URL from defaults"}));
}

TEST(RememberedFilesTest, RestoredFilesWithoutRememberedOperationsGetTheDefaultPipeline) {
  MainWindowHarness h;
  const std::string path = h.writeFile("a.csv", "x,y\n");
  h.defaults.setObject(keys::LastOpenedFiles, nlohmann::json::array({*bookmark::create(path).data}));
  // Operations are stored under the file's path. This key is one letter longer, so the lookup
  // finds nothing for a.csv and must not settle for a similar path.
  h.defaults.setObject(keys::LastOperations, nlohmann::json::object({{path + "x", nlohmann::json::array()}}));
  h.editor().loadLastOpenedFiles();
  ASSERT_EQ(h.files().size(), 1u);
  EXPECT_EQ(h.files()[0].operations, defaultPipeline(fileType::CSV, "a.csv", false));
}

// An index is remembered only if exactly one row was selected at quitting, and it is used only if
// that row exists again: index 1 fits a list of two files but not a list of one.
TEST(RememberedFilesTest, TheLastSelectedFileIsSelectedAgainWhenItsRowExists) {
  struct Case {
    const char* name;
    IndexSet selectedAtQuit;
    std::size_t filesAtLaunch;
    IndexSet selectedAtLaunch;
  };
  const Case cases[] = {
      {"one row", {1}, 2, {1}},
      {"two rows remove the index", {0, 1}, 2, {}},
      {"an index beyond the restored list", {1}, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MainWindowHarness quit;
    quit.editor().addInputFiles({quit.writeFile("a.csv", "x\n"), quit.writeFile("b.csv", "y\n")}, 0, false, false);
    quit.editor().filesTableSelectionDidChange(c.selectedAtQuit);
    quit.editor().storeLastSelectedFileIndex();

    MainWindowHarness launch;
    // An absent key is left absent, which is how the case with two selected rows reaches the next
    // launch.
    if (const auto index = quit.defaults.object(keys::LastSelectedFileIndex))
      launch.defaults.setObject(keys::LastSelectedFileIndex, *index);
    for (std::size_t i = 0; i < c.filesAtLaunch; ++i)
      launch.editor().addInputFiles({launch.writeFile(std::to_string(i) + ".csv", "x\n")}, i, false, false);
    // Called after the files are listed, because the index is checked against the list as it is
    // now.
    launch.editor().restoreLastSelectedFileIndex();
    EXPECT_EQ(launch.editor().selectedFileIndexes(), c.selectedAtLaunch);
    EXPECT_EQ(launch.view.rightSide, c.selectedAtLaunch.empty() ? RightSide::Help : RightSide::Main);
  }
}

// With several files selected the operations table shows a shared list of two records, taken from
// the first selected file: here the tab-delimited a.txt, and not b.csv with its comma.
TEST(MultipleSelectionTest, SharedListHoldsTheFirstSelectedFilesInitialAndFinal) {
  MainWindowHarness h;
  h.editor().addInputFiles({h.writeFile("a.txt", "x\n"), h.writeFile("b.csv", "y\n")}, 0, false, false);
  h.editor().filesTableSelectionDidChange(IndexSet{0, 1});
  const std::vector<OperationRecord>& shared = h.editor().operationsTableRecords();
  ASSERT_EQ(shared.size(), 2u);
  EXPECT_EQ(shared[0], h.files()[0].operations.front());
  EXPECT_EQ(shared[1], h.files()[0].operations.back());
  // There is no single file to preview, so the input rows are empty and the label says so.
  EXPECT_TRUE(h.delegate.context().preview.previewInputRows.empty());
  EXPECT_EQ(h.view.previewPathLabel, "(Multiple)");
}

}  // namespace
}  // namespace quarlo
