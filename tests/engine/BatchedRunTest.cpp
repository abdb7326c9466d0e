// A job run over a big file works on it with several threads. Whatever the pipeline, the
// result must be that of the same run on one thread: the same output bytes, the same log
// entries in the same order (reformat warnings with their line numbers among them), the same
// counters and the same recorded columns, also when writing fails part way.
#include <signal.h>
#include <sys/resource.h>

#include <random>
#include <regex>

#include "RunFixture.h"

namespace quarlo {
namespace {

using K = RecordKey;
using test::finalRecord;
using test::initialRecord;
using test::record;

// About 6 MiB of CSV-like lines, past the size from which a run uses several threads: quoted
// fields with separators, doubled quotes, line feeds and CR LF inside, accents, a combining
// mark after a separator, a NUL, CR LF endings, blank lines, dates good and bad, now and then
// a line longer than a line piece or an ill-formed byte sequence, and a last line with no line
// feed.
std::string bigInput() {
  std::mt19937 rng(20261218);
  const std::vector<std::string> words = {"alpha", "  Björn García ", "\"PO 12, line 7\"", "\"say \"\"hi\"\"\"",
                                          "北京", "x\xCC\x81", "\"two\nlines\"", "€ 4,50", "", "  ", "Ōsaka",
                                          "\"CR LF\r\ninside\"", std::string("N\0L", 3)};
  const std::vector<std::string> dates = {"2016-04-15", "2008-09-14", "1999-12-31", "2018-02-30", "n/a", "4/5/2020"};
  const std::vector<std::string> endings = {"\n", "\n", "\n", "\r\n"};
  std::uniform_int_distribution<std::size_t> pick(0, 1000);
  std::string text = "id,name,date,comment,amount\n";
  for (int line = 1; text.size() < (6u << 20); ++line) {
    const std::size_t r = pick(rng);
    if (r < 10) {
      text += endings[r % endings.size()];  // a blank line
      continue;
    }
    text += std::to_string(line) + "," + words[r % words.size()] + "," + dates[r % dates.size()] + "," +
            words[(r / 7) % words.size()] + ",\xCC\x81" + std::to_string(r * 37 % 1000);
    if (r == 999) text += std::string(20000, 'z');
    if (r == 998) text += "\xE5\x8C,\"";
    text += endings[(r / 3) % endings.size()];
  }
  return text + "the end";
}

const std::string& input() {
  static const std::string text = bigInput();
  return text;
}

// The big input read as Windows CP1252: its UTF-8 bytes are then characters of their own, and
// the combining mark's 0x81, which that encoding leaves undefined, becomes an accent but for
// one in five thousand, so that the file is cut at certain lines between the undefined bytes
// and read line by line past each.
const std::string& cp1252Input() {
  static const std::string text = [] {
    std::string bytes = input();
    std::size_t undefined = 0;
    for (char& byte : bytes) {
      if (byte == '\x81' && ++undefined % 5000 != 0) byte = '\xE9';
    }
    return bytes;
  }();
  return text;
}

TEST(BatchedRunInput, IsBigEnoughForSeveralThreads) { EXPECT_GE(input().size(), kBatchedFileBytes); }

struct PipelineCase {
  const char* name;
  std::vector<OperationRecord> pipeline;
  const std::string& (*input)() = quarlo::input;
};

OperationRecord csvInitial() { return initialRecord(1 | 16 | 32, "\n", ","); }

const PipelineCase kCases[] = {
    {"every_field_quoted", {csvInitial(), finalRecord("out.csv", 1, 2, "\n", ",")}},
    {"line_and_column_operations",
     {csvInitial(), record(op::SkipLine, {{K::IntArg2, 2}, {K::Arg1, "1"}}),
      record(op::SkipLine, {{K::IntArg2, 1}, {K::Arg1, "Ōsaka"}}),
      record(op::ReplaceLine, {{K::IntArg2, 1}, {K::Arg1, "[0-9]{3}"}, {K::Arg2, "#"}}),
      record(op::TrimColumn, {{K::IntArg2, 2}, {K::Arg1, "2"}}),
      record(op::ReplaceColumn, {{K::IntArg2, 1}, {K::Arg1, "4"}, {K::Arg2, "[a-z]+"}, {K::Arg3, "<$0>"}}),
      record(op::ReformatColumn, {{K::IntArg2, 1}, {K::IntArg3, 2}, {K::Arg1, "3"}}),
      record(op::RearrangeColumns, {{K::Arg1, "3, 1, 2, 5"}}), finalRecord("out.tsv", 0, 2, "\n", "\t")}},
    {"joined_lines_in_a_single_byte_encoding",
     {csvInitial(), record(op::JoinColumns, {{K::Arg1, "2+4, 1"}, {K::Arg2, "/"}}),
      record(op::SetFinalNumberOfColumns, {{K::IntArg1, 4}, {K::Arg1, "-"}}),
      record(op::JoinLines, {{K::IntArg1, 3}, {K::Arg1, " | "}}),
      record(op::Final, {{K::IntArg1, 2}, {K::IntArg2, 12}, {K::IntArg3, 2},
             {K::Arg1, "\r\n"}, {K::Arg2, ";"}, {K::Arg4, "out.txt"}})}},
    {"reformat_warnings_with_replacement",
     {csvInitial(), record(op::ReformatColumn, {{K::IntArg1, 1}, {K::IntArg2, 1}, {K::IntArg3, 1},
                           {K::Arg1, "3"}, {K::Arg2, "?date?"}}),
      finalRecord("out.csv")}},
    {"no_line_splitting", {initialRecord(0, "\n"), finalRecord("out.txt")}},
    {"cp1252_lines_passed_on_as_utf8",
     {record(op::Initial, {{K::IntArg1, 1 | 32}, {K::IntArg2, 12}, {K::Arg1, "\n"}}), finalRecord("out.txt")},
     cp1252Input},
    {"mac_roman_lines_passed_on_as_utf8",
     {record(op::Initial, {{K::IntArg1, 1 | 32}, {K::IntArg2, 30}, {K::Arg1, "\n"}}), finalRecord("out.txt")}},
    {"ascii_lines_passed_on_as_utf8",
     {record(op::Initial, {{K::IntArg1, 1}, {K::IntArg2, 1}, {K::Arg1, "\r\n"}}), finalRecord("out.txt")}},
    {"read_as_cp1252_written_as_utf8",
     {record(op::Initial, {{K::IntArg1, 1 | 16 | 32}, {K::IntArg2, 12}, {K::Arg1, "\n"}, {K::Arg2, ","}}),
      record(op::ReplaceColumn, {{K::IntArg2, 1}, {K::Arg1, "2"}, {K::Arg2, "[a-z]+"}, {K::Arg3, "<$0>"}}),
      finalRecord("out.csv")},
     cp1252Input},
};

// One job run of `pipeline` over the big input with `threads` run threads.
struct RunResult {
  std::string output;
  std::vector<std::string> log;
  std::optional<std::vector<ColumnEntry>> columns;
};

class BatchedRun : public test::RunFixture {
 protected:
  // Each run has a context of its own, so that nothing of one run's log is left for the next.
  RunResult run(const std::vector<OperationRecord>& pipeline, std::size_t threads,
                const std::string& (*text)() = input) {
    const std::filesystem::path in = home / "in" / "big.csv";
    if (text != written_) test::writeFile(in, text());
    written_ = text;
    PrepContext runContext{[this] { return home / "docs"; }};
    runContext.dispatcher = &dispatcher;
    runContext.request.runThreads = threads;
    runContext.request.now = [] { return std::chrono::system_clock::time_point(std::chrono::hours(24 * 365 * 50)); };
    InputFileRecord file;
    file.filePath = in.string();
    file.fileName = "big.csv";
    file.operations = pipeline;
    runContext.inputFilesArray.push_back(file);
    prepFiles(runContext, RunDictionary{.write = true, .outputURL = (home / "out").string()});
    dispatcher.runAll();
    const std::filesystem::path out = home / "out" / pipeline.back().textValue(K::Arg4);
    RunResult result{std::filesystem::exists(out) ? test::readFile(out) : std::string(), {},
                     runContext.inputFilesArray[0].expectedColumnsInLine};
    // Temporary files have names of their own in every run.
    static const std::regex temporaryName("quarlo-partial-[A-Za-z0-9]{6}\"");
    for (const LogEntry& entry : runContext.prepLog.entries()) {
      result.log.push_back(std::regex_replace(entry.text, temporaryName, "quarlo-partial-XXXXXX\""));
    }
    std::filesystem::remove(out);
    return result;
  }

 private:
  const std::string& (*written_)() = nullptr;  // what the input file holds
};

TEST_F(BatchedRun, GivesWhatARunOnOneThreadGives) {
  for (const PipelineCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const RunResult one = run(c.pipeline, 1, c.input);
    ASSERT_FALSE(one.output.empty());
    for (const std::size_t threads : {2, 5}) {  // one worker, and three
      SCOPED_TRACE(threads);
      const RunResult several = run(c.pipeline, threads, c.input);
      EXPECT_TRUE(one.output == several.output) << "the outputs differ";
      EXPECT_EQ(one.log, several.log);
      EXPECT_EQ(one.columns, several.columns);
    }
  }
}

TEST_F(BatchedRun, ReformatWarningsKeepTheirLinesAndOrder) {
  const RunResult several = run(kCases[3].pipeline, 4);
  std::vector<std::string> warnings;
  for (const std::string& text : several.log) {
    if (text.starts_with("Could not convert")) warnings.push_back(text);
  }
  ASSERT_GT(warnings.size(), 10u);
  // Line numbers rise through the log, batch after batch.
  std::int64_t previous = 0;
  for (const std::string& text : warnings) {
    const std::int64_t line = std::stoll(text.substr(text.rfind(' ') + 1));
    EXPECT_GT(line, previous) << text;
    previous = line;
  }
}

// A file size limit makes the temporary file's writes fail part way: both runs stop the file
// at the same line, with the same error and the same counters, and neither writes the
// output file.
TEST_F(BatchedRun, AWriteFailureEndsTheFileWhereOneThreadWould) {
  ::signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  rlimit limited = saved;
  limited.rlim_cur = 3u << 20;
  ::setrlimit(RLIMIT_FSIZE, &limited);
  const RunResult one = run(kCases[0].pipeline, 1);
  const RunResult several = run(kCases[0].pipeline, 4);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::signal(SIGXFSZ, SIG_DFL);
  const auto failed = std::find_if(one.log.begin(), one.log.end(),
                                   [](const std::string& text) { return text.starts_with("Could not write to"); });
  ASSERT_NE(failed, one.log.end());
  EXPECT_EQ(one.log, several.log);
  EXPECT_TRUE(one.output.empty());
  EXPECT_TRUE(several.output.empty());
}

}  // namespace
}  // namespace quarlo
