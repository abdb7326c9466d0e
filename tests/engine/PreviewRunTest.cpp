/*
 * Runs file previews and checks what they leave in the shared context. Each fixture test registers
 * input files with their operation records, runs `prepFiles` without `write`, then reads
 * `context.preview`, the log or the recorded columns. One test follows the preview with a job run
 * to compare their texts, and the last checks the UTF-16 truncation helper by itself.
 */
#include "engine/PreviewRun.h"

#include "RunFixture.h"

namespace quarlo {
namespace {

using K = RecordKey;
using test::finalRecord;
using test::initialRecord;
using test::record;

std::string numberedLines(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += "l" + std::to_string(i) + ",v" + std::to_string(i) + "\n";
  return text;
}

class PreviewRun : public test::RunFixture {
 protected:
  // Input splits at newline and comma while output joins with "|" and ";", so a separator carried
  // over from the input would show in the expected texts.
  std::vector<OperationRecord> csv(std::vector<OperationRecord> middle, std::int64_t finalFlags = 0) {
    return test::pipeline(initialRecord(17, "\n", ","), std::move(middle),
                          finalRecord("out.txt", finalFlags, 2, "|", ";"));
  }
};

TEST_F(PreviewRun, ShowsTenLinesReadAndTheKeptOnes) {
  // The skipped second line still counts towards the ten read, which leaves nine output rows, with
  // l3 right after l1.
  addInput("a.csv", numberedLines(25), csv({record(op::SkipLine, {{K::IntArg2, 2}, {K::Arg1, "2"}})}));
  runPreview(0);
  EXPECT_EQ(context.preview.linesInCurrentFile, 10);
  ASSERT_EQ(context.preview.previewInputRows.size(), 10u);
  EXPECT_EQ(context.preview.previewInputRows[1], (std::vector<std::string>{"l2", "v2"}));
  ASSERT_EQ(context.preview.previewOutputRows.size(), 9u);
  EXPECT_EQ(context.preview.previewOutputRows[1], (std::vector<std::string>{"l3", "v3"}));
  EXPECT_EQ(context.preview.previewInputString, numberedLines(25));
  EXPECT_EQ(context.preview.previewInputLineSeparator, "\n");
  EXPECT_TRUE(context.preview.previewOutputString.starts_with("l1;v1|l3;v3|"));
  EXPECT_TRUE(context.preview.previewOutputString.ends_with("|l10;v10"));
  // `runPreview` does not drain the dispatcher, so the update has to reach the observer before
  // `prepFiles` returns.
  EXPECT_EQ(observer.previewUpdates, 1);
  EXPECT_TRUE(context.prepLog.entries().empty());  // no frame, no counters
  EXPECT_TRUE(std::filesystem::is_empty(home / "out"));
}

TEST_F(PreviewRun, JoinsGroupsInTheTextButNotInTheRows) {
  // Ten lines in groups of three make three full groups and l10 alone. "+" replaces "|" inside a
  // group, while the rows stay one per line.
  addInput("a.csv", numberedLines(25), csv({record(op::JoinLines, {{K::IntArg1, 3}, {K::Arg1, "+"}})}, 2));
  runPreview(0);
  EXPECT_EQ(context.preview.previewOutputString, "|l1;v1+l2;v2+l3;v3|l4;v4+l5;v5+l6;v6|l7;v7+l8;v8+l9;v9|l10;v10");
  EXPECT_EQ(context.preview.previewOutputRows.size(), 10u);
}

TEST_F(PreviewRun, MatchesTheStartOfAJobRun) {
  const auto pipeline = csv({record(op::TrimColumn, {{K::IntArg2, 1}, {K::Arg1, "1"}, {K::Arg2, "l"}}),
                             record(op::JoinLines, {{K::IntArg1, 2}, {K::Arg1, " & "}})});
  // Exactly ten lines, so the preview covers the whole file and its text can equal the job's
  // complete output.
  addInput("a.csv", numberedLines(10), pipeline);
  runPreview(0);
  runJob();
  EXPECT_EQ(context.preview.previewOutputString, output("out.txt"));
}

TEST_F(PreviewRun, WithoutOneSelectedFileEverythingStaysEmpty) {
  addInput("a.csv", numberedLines(3), csv({}));
  addInput("b.csv", numberedLines(3), csv({}));
  // Old values are planted so that empty results prove clearing, not just that nothing was filled
  // in.
  context.preview.previewOutputString = "old";
  context.preview.previewInputRows = {{"old"}};
  // Two files, none, and an index past the two registered. `runPreview` always selects exactly
  // one, hence the direct call.
  for (const IndexSet& selection : {IndexSet{0, 1}, IndexSet{}, IndexSet{5}}) {
    context.request.selectedFileIndexes = selection;
    prepFiles(context, RunDictionary{});
    EXPECT_EQ(context.preview.previewOutputString, "");
    EXPECT_TRUE(context.preview.previewInputRows.empty());
    EXPECT_TRUE(context.preview.previewOutputRows.empty());
  }
}

TEST_F(PreviewRun, AFileThatCannotBeOpenedLeavesThePreviewEmptyAndLogsTheError) {
  // Only the record is added; no file is written at that path.
  addRecord(inPath("missing.csv"), csv({}));
  runPreview(0);
  EXPECT_EQ(logTexts(), (std::vector<std::string>{"Could not open \"" + inPath("missing.csv") +
                                                  "\" for reading [errno 2]"}));
  EXPECT_TRUE(context.preview.previewInputRows.empty());
  EXPECT_TRUE(context.prepLog.atLeastOneError());
}

TEST_F(PreviewRun, PiecesWithoutLineSplittingExtendTheFirstRowUpToOnePiece) {
  // Three full pieces of 16384 bytes and a four-byte tail count as four lines. The row stops at
  // 16384 characters, but the output text holds all four pieces.
  const std::string text = std::string(16384 * 3, 'a') + "tail";
  addInput("long.txt", text, {initialRecord(16, "", ","), finalRecord("out.txt")});
  runPreview(0);
  EXPECT_EQ(context.preview.linesInCurrentFile, 4);
  ASSERT_EQ(context.preview.previewInputRows.size(), 1u);
  EXPECT_EQ(context.preview.previewInputRows[0], (std::vector<std::string>{std::string(16384, 'a')}));
  EXPECT_EQ(context.preview.previewOutputRows, context.preview.previewInputRows);
  EXPECT_EQ(context.preview.previewOutputString, text);
  EXPECT_EQ(context.preview.previewInputString, std::string(16384, 'a'));
}

TEST_F(PreviewRun, RecordsExpectedColumnsFromTheFirstLineTheNewPipelineKeeps) {
  addInput("a.csv", "name,age\nann,3\n", csv({}));
  runPreview(0);
  EXPECT_EQ(context.inputFilesArray[0].expectedColumnsInLine, (std::vector<ColumnEntry>{{0, "name"}, {1, "age"}}));
  // Skipping the header makes "ann,3" the first kept line, and the second run must replace the
  // columns already recorded.
  context.inputFilesArray[0].operations = csv({record(op::SkipLine, {{K::IntArg2, 2}, {K::Arg1, "1"}})});
  runPreview(0);
  EXPECT_EQ(context.inputFilesArray[0].expectedColumnsInLine, (std::vector<ColumnEntry>{{0, "ann"}, {1, "3"}}));
}

TEST(TruncateToUtf16Units, NeverCutsACharacter) {
  struct Case { std::string text; std::size_t units; std::string expected; };
  // The emoji takes two UTF-16 units: after "a", a limit of 2 would split it, so it is dropped
  // whole, while 3 just fits it. A limit beyond the text's length changes nothing.
  for (const Case& c : {Case{"abc", 2, "ab"}, Case{"a😀b", 2, "a"}, Case{"a😀b", 3, "a😀"}, Case{"éé", 5, "éé"}}) {
    std::string text = c.text;
    truncateToUtf16Units(text, c.units);
    EXPECT_EQ(text, c.expected) << c.text << " " << c.units;
  }
}

}  // namespace
}  // namespace quarlo
