/*
 * Runs whole jobs over small input files and compares what they leave: the output files, the log
 * entries in their order, the list of placed outputs and the folders, which must hold no temporary
 * files. A test adds input files, each with its pipeline of records from an initial to a final
 * one, then calls runJob and reads the results from the shared context. Plain conversions are rows
 * of a table run by one parameterized test; the other tests cover failures, write modes, file
 * order and running out of memory. As the context keeps its state between runs, a test that runs
 * several jobs clears the inputs and the log first.
 */
#include "engine/PrepFiles.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "RunFixture.h"

namespace quarlo {
namespace {

using K = RecordKey;
using test::finalRecord;
using test::initialRecord;
using test::record;

// One input text and the whole output it must give. The pipeline has to write to out.txt, the name
// the test reads back. linesWritten is the count the log reports, which is not always the number
// of input lines: a joined group counts as one line.
struct OutputCase {
  const char* name;
  std::string input;
  std::vector<OperationRecord> pipeline;
  std::string expected;
  std::int64_t linesWritten;
};

class JobRunOutput : public test::RunFixture, public ::testing::WithParamInterface<OutputCase> {};

TEST_P(JobRunOutput, WritesTheExpectedFile) {
  const OutputCase& c = GetParam();
  addInput("input.txt", c.input, c.pipeline);
  runJob();
  EXPECT_EQ(output("out.txt"), c.expected);
  EXPECT_TRUE(logHas("Lines written: " + std::to_string(c.linesWritten)));
  EXPECT_TRUE(temporaryFolderEmpty());
  EXPECT_TRUE(partialFilesLeft().empty());
}

// Wraps the steps between a record that splits the input at line feeds and one that writes
// out.txt. With finalFlags 2 the line separator goes before the output as well, so "a\nb\nc" is
// written as "\na\nb\nc".
std::vector<OperationRecord> lines(std::vector<OperationRecord> middle, std::int64_t finalFlags = 0) {
  return test::pipeline(initialRecord(1, "\n"), std::move(middle), finalRecord("out.txt", finalFlags));
}

// 32868 characters. Read without line splitting, the text goes through in pieces, and the expected
// count of 3 fits two of 16384 and a last one of 100.
const std::string kLong(16384 * 2 + 100, 'x');

INSTANTIATE_TEST_SUITE_P(Cases, JobRunOutput, ::testing::Values(
    OutputCase{"no_separator_after_last_line", "a\nb\nc\n", lines({}), "a\nb\nc", 3},
    OutputCase{"leading_separator", "a\nb\nc", lines({}, 2), "\na\nb\nc", 3},
    OutputCase{"blank_line_is_a_line", "a\n\nb", lines({}), "a\n\nb", 3},
    OutputCase{"join_lines_in_twos", "a\nb\nc\nd\ne",
               lines({record(op::JoinLines, {{K::IntArg1, 2}, {K::Arg1, ", "}})}), "a, b\nc, d\ne", 3},
    OutputCase{"join_counts_kept_lines", "1\n2\n3\n4\n5\n6",
               lines({record(op::SkipLine, {{K::IntArg2, 2}, {K::Arg1, "2, 4"}}),
                      record(op::JoinLines, {{K::IntArg1, 2}, {K::Arg1, " "}})}),
               "1 3\n5 6", 2},
    OutputCase{"leading_separator_before_a_group", "a\nb\nc",
               lines({record(op::JoinLines, {{K::IntArg1, 3}, {K::Arg1, "+"}})}, 2), "\na+b+c", 1},
    OutputCase{"pieces_without_line_splitting", kLong,
               {initialRecord(0, "\n"), finalRecord("out.txt")}, kLong, 3},
    OutputCase{"replace_character_before_splitting", "a\tb\n",
               {initialRecord(17, "\n", ","), record(op::ReplaceCharacter, {{K::Arg1, "\\t"}, {K::Arg2, ","}}),
                record(op::RearrangeColumns, {{K::Arg1, "2, 1"}}), finalRecord("out.txt", 0, 2, "\n", ";")},
               "b;a", 1},
    OutputCase{"encoding_with_replacement", "a€b",
               {initialRecord(1, "\n"), record(op::Final, {{K::IntArg2, 1}, {K::Arg4, "out.txt"}})}, "a?b", 1}),
    [](const auto& info) { return std::string(info.param.name); });

class JobRun : public test::RunFixture {};

TEST_F(JobRun, FramesTheLogAndWritesItToLastLog) {
  addInput("a.txt", "x\ny", lines({record(op::SkipLine, {{K::IntArg2, 1}, {K::Arg1, "y"}})}));
  // Set beforehand so that the check at the end proves the run itself clears it.
  context.runningJob = true;
  runJob();
  const std::vector<std::string> texts = logTexts();
  // The start, the file's name, eight counters, eight totals, the outcome and the end make 20. The
  // size is asserted first because the iterators and indexes below rely on it.
  ASSERT_EQ(texts.size(), 20u);
  EXPECT_TRUE(texts[0].starts_with("Job started "));
  const std::vector<std::string> middle(texts.begin() + 1, texts.end() - 1);
  // The input "x\ny" is 3 bytes. Line y is skipped, so just "x" is written: 1 byte, without a
  // separator.
  EXPECT_EQ(middle, (std::vector<std::string>{
                        "Processing \"" + inPath("a.txt") + "\"", "Bytes read: 3", "Characters decoded: 3",
                        "Lines read: 2", "Maximum length lines read: 0", "Bytes written: 1", "Characters encoded: 1",
                        "Lines written: 1", "Lines skipped: 1", "Total bytes read: 3", "Total characters decoded: 3",
                        "Total lines read: 2", "Total maximum length lines read: 0", "Total bytes written: 1",
                        "Total characters encoded: 1", "Total lines written: 1", "Total lines skipped: 1",
                        "Job completed"}));
  EXPECT_TRUE(texts.back().starts_with("Job ended "));
  std::string expectedFile;
  // Every entry ends in a line feed in the saved log, the last one too, unlike the lines of an
  // output file.
  for (const std::string& t : texts) expectedFile += t + "\n";
  EXPECT_EQ(test::readFile(home / "docs/Log/LastLog.txt"), expectedFile);
  EXPECT_EQ(observer.uiUpdates, 1);
  EXPECT_EQ(observer.progressHidden, 1);
  EXPECT_FALSE(context.runningJob);
  EXPECT_EQ(context.outputFileURLsArray, (std::vector<std::string>{(home / "out/out.txt").string()}));
}

TEST_F(JobRun, AMissingFileLogsTheErrorAndZeroCountersAndTheRunGoesOn) {
  addRecord(inPath("missing.txt"), lines({}));
  addInput("b.txt", "b", lines({}));
  runJob();
  const std::vector<std::string> texts = logTexts();
  // Nine entries, one fewer than for a file that opens: the error stands in place of the
  // "Processing" entry, and the eight counters follow even though nothing was read.
  const std::vector<std::string> first(texts.begin() + 1, texts.begin() + 10);
  EXPECT_EQ(first, (std::vector<std::string>{
                       "Could not open \"" + inPath("missing.txt") + "\" for reading [errno 2]", "Bytes read: 0",
                       "Characters decoded: 0", "Lines read: 0", "Maximum length lines read: 0", "Bytes written: 0",
                       "Characters encoded: 0", "Lines written: 0", "Lines skipped: 0"}));
  EXPECT_EQ(output("out.txt"), "b");
  EXPECT_EQ(texts[texts.size() - 2], "Job completed with issues");
}

TEST_F(JobRun, AnEmptyFileLogsTheReadErrorAndGivesAnEmptyOutput) {
  addInput("empty.txt", "", lines({}));
  runJob();
  // Reading nothing is logged as a read error with errno 0, yet the output file is still created,
  // empty. A failed read with a real errno is different: it leaves the output as it was.
  EXPECT_TRUE(logHas("Could not read from \"" + inPath("empty.txt") + "\" [errno 0]"));
  EXPECT_TRUE(std::filesystem::exists(home / "out/out.txt"));
  EXPECT_EQ(output("out.txt"), "");
}

TEST_F(JobRun, AnEmptyOutputNameReadsAndCountsButWritesNothing) {
  addInput("a.txt", "a\nb", {initialRecord(1, "\n"), finalRecord("")});
  runJob();
  EXPECT_TRUE(logHas("Output file must have a file name."));
  EXPECT_TRUE(logHas("Lines read: 2"));
  EXPECT_TRUE(logHas("Bytes written: 0"));
  EXPECT_TRUE(std::filesystem::is_empty(home / "out"));
  EXPECT_TRUE(temporaryFolderEmpty());
}

TEST_F(JobRun, AnOutputNameWithAFolderWritesNothingAndTheNextFileRuns) {
  // The explicit length 3 keeps the null character inside the last name; built from the literal
  // alone, the string would stop at "a" and be a valid name.
  const std::vector<std::string> names = {"../escaped.txt", "sub/x.txt", ".", "..", std::string("a\0b", 3)};
  for (const std::string& name : names) addInput("a.txt", "a", {initialRecord(1, "\n"), finalRecord(name)});
  addInput("b.txt", "b", lines({}));
  runJob();
  for (const std::string& name : names) {
    EXPECT_TRUE(logHas("Output file name \"" + name + "\" must not contain a folder.")) << name;
  }
  EXPECT_FALSE(std::filesystem::exists(home / "escaped.txt"));
  EXPECT_EQ(output("out.txt"), "b");
  // Counts the entries of the output folder: out.txt from the last file is the only one.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(home / "out"), {}), 1);
  EXPECT_TRUE(temporaryFolderEmpty());
}

TEST_F(JobRun, WriteModesReplaceOrAppendASharedOutputFile) {
  struct Case { std::int64_t mode; std::string expected; };
  // Modes 1 and 2 both replace, so the second file's output is what remains. Mode 3 appends to the
  // old content, and flag 2 puts a separator before each addition: "old", then "\nfirst", then
  // "\nsecond".
  for (const Case& c : {Case{1, "second"}, Case{2, "second"}, Case{3, "old\nfirst\nsecond"}}) {
    SCOPED_TRACE(c.mode);
    context.inputFilesArray.clear();
    context.prepLog.clear();
    test::writeFile(home / "out/shared.txt", "old");
    addInput("1.txt", "first", {initialRecord(1, "\n"), finalRecord("shared.txt", 2, c.mode)});
    addInput("2.txt", "second", {initialRecord(1, "\n"), finalRecord("shared.txt", c.mode == 3 ? 2 : 0, c.mode)});
    runJob();
    EXPECT_EQ(output("shared.txt"), c.expected);
    // The list has one item for each input file, even where two share an output. It is not cleared
    // between the passes, so a size of 2 every time also shows that a run starts the list anew.
    EXPECT_EQ(context.outputFileURLsArray.size(), 2u);
  }
}

// A file's output is put in its place on another thread while the next files are read; what
// the run leaves is still that of the files run one after the other: each file's entries
// after the previous file's counters, outputs shared by several files written in file order,
// and a file that reads an earlier file's output reading it whole, also when that output was
// still on its way as the file's turn came. Many small files come first, so that there is
// something on its way.
TEST_F(JobRun, FilesEndInFileOrderWhileTheNextAreRead) {
  const std::string out = (home / "out").string();
  // A folder that already has the name of a later output, so that putting that output in its place
  // must fail.
  std::filesystem::create_directory(home / "out/folder.txt");
  std::vector<std::string> expected;
  std::vector<std::string> placed;
  std::int64_t totalLinesWritten = 0;
  // Adds a file to the job and, in the same call, what it must leave in the log, so that the
  // expected order is the order of the calls. An output counts as placed when "Processing" is the
  // file's sole entry; a further entry is an error that kept the output from its place, and a file
  // that could not be opened has no "Processing" entry at all.
  const auto file = [&](const std::string& input, const std::string& output, std::int64_t mode,
                        std::vector<std::string> entries, std::int64_t linesWritten) {
    addRecord(input, {initialRecord(1, "\n"), finalRecord(output, mode == 3 ? 2 : 0, mode)});
    expected.insert(expected.end(), entries.begin(), entries.end());
    expected.push_back("Lines written: " + std::to_string(linesWritten));
    totalLinesWritten += linesWritten;
    if (entries.size() == 1 && entries[0].starts_with("Processing ")) placed.push_back(out + "/" + output);
  };
  const auto processing = [](const std::string& path) { return "Processing \"" + path + "\""; };
  for (int i = 0; i < 40; ++i) {
    const std::string name = "small-" + std::to_string(i) + ".txt";
    test::writeFile(home / "in" / name, std::to_string(i));
    file(inPath(name), name, 2, {processing(inPath(name))}, 1);
  }
  test::writeFile(home / "in/a.txt", "a");
  test::writeFile(home / "in/b.txt", "b");
  file(inPath("a.txt"), "shared.txt", 2, {processing(inPath("a.txt"))}, 1);
  file(inPath("missing.txt"), "never.txt", 2, {"Could not open \"" + inPath("missing.txt") + "\" for reading [errno 2]"}, 0);
  // Appends to the output of a.txt two files earlier, so the result "a\nb" depends on the two
  // being placed in file order.
  file(inPath("b.txt"), "shared.txt", 3, {processing(inPath("b.txt"))}, 1);
  file(inPath("a.txt"), "folder.txt", 2,
       {processing(inPath("a.txt")), "Output file \"" + out + "/folder.txt\" must not be a link, a folder or a special file."}, 1);
  // After a new file (so the move is tried at once), a name the kernel refuses: the move fails.
  const std::string tooLong(300, 'n');
  file(inPath("a.txt"), "new-before-too-long.txt", 2, {processing(inPath("a.txt"))}, 1);
  // The file name is longer than the 255 bytes Linux file systems commonly allow, hence errno 36.
  // The line still counts as written, as it does for the folder above: the counters are about the
  // output made, not about its reaching its place.
  file(inPath("a.txt"), tooLong, 2,
       {processing(inPath("a.txt")), "Could not open output file \"" + out + "/" + tooLong + "\" for writing [errno 36]"}, 1);
  // Reads an output of this same run. The 2 lines written show that it saw both a and the appended
  // b.
  file(out + "/shared.txt", "copy.txt", 2, {processing(out + "/shared.txt")}, 2);
  file(inPath("a.txt"), "fresh.txt", 2, {processing(inPath("a.txt"))}, 1);
  // The input is the output of the file just before, the closest a reader can follow its writer.
  file(out + "/fresh.txt", "fresh-copy.txt", 2, {processing(out + "/fresh.txt")}, 1);
  file(inPath("b.txt"), "", 2, {processing(inPath("b.txt")), "Output file must have a file name."}, 0);
  runJob();

  std::vector<std::string> texts;
  for (const std::string& text : logTexts()) {
    // Keeps the entries whose order matters: names, errors and "Lines written". Other entries with
    // a colon and a blank are counters and totals. The exceptions by prefix are needed because a
    // path or an error text may contain ": " too.
    const bool counter = text.find(": ") != std::string::npos && !text.starts_with("Lines written: ") &&
                         !text.starts_with("Processing ") && !text.starts_with("Could not") && !text.starts_with("Output");
    if (!counter && !text.starts_with("Job ")) texts.push_back(text);
  }
  EXPECT_EQ(texts, expected);
  for (int i = 0; i < 40; ++i) EXPECT_EQ(output("small-" + std::to_string(i) + ".txt"), std::to_string(i)) << i;
  EXPECT_EQ(output("shared.txt"), "a\nb");
  EXPECT_EQ(output("copy.txt"), "a\nb");
  EXPECT_EQ(output("fresh-copy.txt"), "a");
  EXPECT_FALSE(std::filesystem::exists(home / "out/never.txt"));
  EXPECT_EQ(context.outputFileURLsArray, placed);
  // The totals were filtered out above, so the sum over all files is checked by itself.
  EXPECT_TRUE(logHas("Total lines written: " + std::to_string(totalLinesWritten)));
  EXPECT_TRUE(partialFilesLeft().empty());
}

TEST_F(JobRun, AnUnusableOutputFolderIsWarnedAboutAndNothingIsWritten) {
  // A plain file given as the output folder. The folder is warned about first; the output then has
  // no path, which is why the second error shows an empty name.
  test::writeFile(home / "not-a-folder", "");
  addInput("a.txt", "a", lines({}));
  runJob((home / "not-a-folder").string());
  EXPECT_TRUE(logHas("Could not access scoped folder \"" + (home / "not-a-folder").string() + "\" [Not a directory]"));
  EXPECT_TRUE(logHas("Could not open output file \"\" for writing [errno 13]"));
  EXPECT_TRUE(context.outputFileURLsArray.empty());
  EXPECT_TRUE(temporaryFolderEmpty());
  EXPECT_EQ(logTexts()[logTexts().size() - 2], "Job completed with issues");
}

TEST_F(JobRun, RecordsTheFirstKeptLinesColumnsAsReadInTheLiveRecord) {
  addInput("a.csv", "skip,me\nh1,\"h2\",h3\nx,y,z",
           {initialRecord(49, "\n", ","), record(op::SkipLine, {{K::IntArg2, 2}, {K::Arg1, "1"}}),
            record(op::ReplaceLine, {{K::Arg1, "h"}, {K::Arg2, "H"}}), finalRecord("out.csv")});
  // Set to a known value to show that recording the columns in the live record leaves its other
  // field alone.
  context.inputFilesArray[0].fileType = 2;
  runJob();
  EXPECT_EQ(context.inputFilesArray[0].expectedColumnsInLine,
            (std::vector<ColumnEntry>{{0, "h1"}, {1, "h2"}, {2, "h3"}}));
  EXPECT_EQ(context.inputFilesArray[0].fileType, 2);
  EXPECT_EQ(output("out.csv"), "H1,H2,H3\nx,y,z");
}

// Memory that runs out while a file is worked on, on the run thread or on the threads of a
// big file, ends that file with an error in the log; the run goes on with the next file. The
// address space is limited for the test, so that a line of 16384 columns of 64 KiB each
// (a gigabyte) cannot be made.
TEST_F(JobRun, AFailureWhileAFileIsWorkedOnEndsThatFileOnly) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizers need more address space than the test leaves";
#elif QUARLO_TESTS_EMULATED
  GTEST_SKIP() << "under an emulator the address space limit bounds the emulator's own, not the run's";
#else
  // The last column count step fills each short line up to 16384 columns of 64 KiB, which is 1 GiB
  // for a single line. Both inputs use the same output name, which must never appear.
  const std::vector<OperationRecord> hungry = {
      initialRecord(17, "\n", ","),
      record(op::SetFinalNumberOfColumns, {{K::IntArg1, 16384}, {K::Arg1, std::string(64 << 10, 'x')}}),
      finalRecord("hungry.txt")};
  // More than 5 MiB of short lines, meant to be big enough for the threads of a big file, while
  // small.txt has a single line.
  std::string big;
  while (big.size() < (5u << 20)) big += "a,b\n";
  addInput("small.txt", "a,b", hungry);
  addInput("big.txt", big, hungry);
  addInput("next.txt", "next", lines({}));
  std::ifstream statm("/proc/self/statm");
  std::uint64_t pages = 0;
  // The first number in statm is the size of the process's address space in pages.
  statm >> pages;
  rlimit saved{};
  ::getrlimit(RLIMIT_AS, &saved);
  rlimit limited = saved;
  // The present size plus 512 MiB, half of what one line needs. Only the soft limit is lowered;
  // the hard one stays, so the process may raise the limit again after the run.
  limited.rlim_cur = pages * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE)) + (512u << 20);
  ::setrlimit(RLIMIT_AS, &limited);
  runJob();
  ::setrlimit(RLIMIT_AS, &saved);
  for (const char* name : {"small.txt", "big.txt"}) {
    const std::vector<std::string> texts = logTexts();
    // Exactly one entry per file, also where several threads may fail on the same file. Only the
    // start is compared, because the reason in the brackets can differ.
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(),
                            [&](const std::string& t) { return t.starts_with("Could not process \"" + inPath(name) + "\" ["); }),
              1) << name;
  }
  EXPECT_FALSE(std::filesystem::exists(home / "out/hungry.txt"));
  EXPECT_EQ(output("out.txt"), "next");
  EXPECT_TRUE(partialFilesLeft().empty());
  EXPECT_EQ(logTexts()[logTexts().size() - 2], "Job completed with issues");
#endif
}

}  // namespace
}  // namespace quarlo
