// Pipelines no run can carry out: an encoding the reader and writer do not know, a count of
// columns that would take the machine's memory. The file is passed over with one error, its
// output file is left as it was, and the run goes on.
#include "engine/PipelineChecks.h"

#include "RunFixture.h"

namespace quarlo {
namespace {

using K = RecordKey;
using test::finalRecord;
using test::initialRecord;
using test::record;

// A pipeline the run must refuse, with the exact text of its error entry. Each pipeline here names
// out.txt as its output, because the test puts old content there and checks that it survives.
struct RefusedCase {
  const char* name;
  std::vector<OperationRecord> pipeline;
  std::string error;
};

// Works on a copy of the record, so it can wrap a freshly built initial or final record. Both
// kinds hold their encoding code in IntArg2: the one for decoding in the initial record, the one
// for encoding in the final record.
OperationRecord withEncoding(OperationRecord r, std::int64_t code) {
  r.set(K::IntArg2, code);
  return r;
}

// One column count step between reading lines split at commas and writing out.txt. The "x" is the
// text given to columns that the step has to add.
std::vector<OperationRecord> columns(std::int64_t code, std::int64_t count) {
  return {initialRecord(17, "\n", ","), record(code, {{K::IntArg1, count}, {K::Arg1, "x"}}), finalRecord("out.txt")};
}

// The largest value an std::int64_t holds, so adding even 1 to it would overflow.
constexpr std::int64_t kHuge = 9223372036854775807;

class RefusedPipeline : public test::RunFixture, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedPipeline, IsOneErrorAndTheRunGoesOn) {
  const RefusedCase& c = GetParam();
  test::writeFile(home / "out/out.txt", "old");
  addInput("refused.txt", "a,b\nc,d", c.pipeline);
  addInput("next.txt", "next", {initialRecord(1, "\n"), finalRecord("next.txt")});
  runJob();
  const std::vector<std::string> texts = logTexts();
  // Entry 0 is the job's start. The next ten are the file's own: its name, the one error and eight
  // counters. Comparing them as one block also catches a second error, which would push the
  // counters down. The zero counters show that the input was not even read.
  const std::vector<std::string> first(texts.begin() + 1, texts.begin() + 11);
  EXPECT_EQ(first, (std::vector<std::string>{"Processing \"" + inPath("refused.txt") + "\"", c.error,
                                             "Bytes read: 0", "Characters decoded: 0", "Lines read: 0",
                                             "Maximum length lines read: 0", "Bytes written: 0",
                                             "Characters encoded: 0", "Lines written: 0", "Lines skipped: 0"}));
  EXPECT_EQ(output("out.txt"), "old");
  EXPECT_EQ(output("next.txt"), "next");
  EXPECT_EQ(texts[texts.size() - 2], "Job completed with issues");
  EXPECT_TRUE(partialFilesLeft().empty());
}

// The case with code 7 on both sides expects a single entry for two bad records. The last case is
// the nearest refused count, 16384 + 1 = 16385; the most itself is tested as accepted below.
INSTANTIATE_TEST_SUITE_P(Cases, RefusedPipeline, ::testing::Values(
    RefusedCase{"unknown_decoding", {withEncoding(initialRecord(1, "\n"), 99), finalRecord("out.txt")},
                "Unknown encoding 99"},
    RefusedCase{"unknown_encoding", {initialRecord(1, "\n"), withEncoding(finalRecord("out.txt"), 0)},
                "Unknown encoding 0"},
    RefusedCase{"both_unknown_is_one_error",
                {withEncoding(initialRecord(1, "\n"), 7), withEncoding(finalRecord("out.txt"), 7)},
                "Unknown encoding 7"},
    RefusedCase{"huge_initial_count", columns(op::SetInitialNumberOfColumns, kHuge),
                "Set Initial Number of Columns asks for 9223372036854775807 columns; the most is 16384."},
    RefusedCase{"huge_final_count", columns(op::SetFinalNumberOfColumns, 1000000000),
                "Set Final Number of Columns asks for 1000000000 columns; the most is 16384."},
    RefusedCase{"one_past_the_most", columns(op::SetFinalNumberOfColumns, kMostColumns + 1),
                "Set Final Number of Columns asks for 16385 columns; the most is 16384."}),
    [](const auto& info) { return std::string(info.param.name); });

class PipelineChecks : public test::RunFixture {};

TEST_F(PipelineChecks, TheMostColumnsAreWritten) {
  for (const std::int64_t code : {op::SetInitialNumberOfColumns, op::SetFinalNumberOfColumns}) {
    SCOPED_TRACE(code);
    // The context outlives each pass. Without the clearing, the second pass would run the first
    // pass's file again and find its entries in the log.
    context.inputFilesArray.clear();
    context.prepLog.clear();
    addInput("a.txt", "a,b", columns(code, kMostColumns));
    runJob();
    std::string expected = "a,b";
    // The input already has two columns, a and b, so filling starts at index 2 and adds 16382
    // times ",x" to reach 16384 columns.
    for (std::int64_t i = 2; i < kMostColumns; ++i) expected += ",x";
    EXPECT_EQ(output("out.txt"), expected);
    // The last entry is the job's end, so the outcome is the one before it.
    EXPECT_EQ(logTexts()[logTexts().size() - 2], "Job completed");
  }
}

// The huge count comes from a job file; the preview of its file shows nothing and says why.
TEST_F(PipelineChecks, APreviewOfARefusedPipelineIsEmpty) {
  addInput("a.txt", "a,b", columns(op::SetInitialNumberOfColumns, kHuge));
  runPreview(0);
  EXPECT_TRUE(context.preview.previewOutputRows.empty());
  EXPECT_TRUE(context.preview.previewOutputString.empty());
  EXPECT_TRUE(logHas("Set Initial Number of Columns asks for 9223372036854775807 columns; the most is 16384."));
}

TEST_F(PipelineChecks, CountsWithinTheMostAndKnownEncodingsPass) {
  for (const std::int64_t code : {1, 4, 12, 30}) {
    FileSettings settings;
    settings.decodeEncoding = code;
    settings.encodeEncoding = code;
    // A count of -1 is no problem to this check, which is about counts that are too large.
    EXPECT_EQ(pipelineProblem(columns(op::SetFinalNumberOfColumns, -1), settings), std::nullopt) << code;
  }
  // The limit is inclusive: 16384 passes here, while 16385 is refused above.
  EXPECT_EQ(columnCountProblem("Set Number of Columns", kMostColumns), std::nullopt);
  EXPECT_EQ(columnCountProblem("Set Number of Columns", 0), std::nullopt);
}

}  // namespace
}  // namespace quarlo
