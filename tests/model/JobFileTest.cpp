/*
 * Checks reading and writing of job files and reading of operations files, both JSON. The parse
 * functions are tested on texts in memory, the read and write functions on fixtures and in scratch
 * folders. A read gives a value or an error text, and a write returns an error text that is empty
 * on success. The tables compare errors in full, so a changed wording, key path or position shows
 * up here.
 */
#include "model/JobFile.h"

#include <sys/stat.h>

#include <fstream>

#include <gtest/gtest.h>

#include "support/ScratchFolder.h"
#include "model/TextFile.h"

namespace quarlo {
namespace {

using nlohmann::json;
using testing::ScratchFolder;

const std::string kJobFiles = std::string(QUARLO_FIXTURES) + "/jobfiles/";

TEST(JobFile, ReadsEveryKeyOfAHandWrittenJob) {
  const auto read = readJobFile(kJobFiles + "two-files.json");
  // The value is dereferenced next, so a failed read has to stop the test here and not merely be
  // recorded.
  ASSERT_TRUE(read.ok()) << read.error;
  const JobFile& job = *read.value;
  ASSERT_EQ(job.inputFiles.size(), 2u);

  const InputFileRecord& people = job.inputFiles[0];
  EXPECT_EQ(people.fileName, "people.csv");
  EXPECT_EQ(people.fileType, 2);
  ASSERT_EQ(people.operations.size(), 4u);
  EXPECT_EQ(people.operations[0].textValue(RecordKey::Arg1), "\n");
  // Arg5 keeps its kind, and both kinds read as the same integer.
  EXPECT_EQ(*people.operations[1].get(RecordKey::Arg5), RecordValue("2"));
  EXPECT_EQ(*people.operations[2].get(RecordKey::Arg5), RecordValue(std::int64_t{2}));
  EXPECT_EQ(people.operations[1].intValue(RecordKey::Arg5), people.operations[2].intValue(RecordKey::Arg5));
  EXPECT_FALSE(people.operations[1].has(RecordKey::IntArg1));
  ASSERT_TRUE(people.expectedColumnsInLine);
  EXPECT_EQ(people.expectedColumnsInLine->at(1), (ColumnEntry{1, "Born"}));

  const InputFileRecord& empty = job.inputFiles[1];
  // These are optionals, so the expression is true as soon as one holds a value, even a 0 or an
  // empty text.
  EXPECT_FALSE(empty.fileName || empty.fileEncoding || empty.fileType || empty.expectedColumnsInLine);
  EXPECT_EQ(job.defaults, json({{"DecodeErrorReplacement", "\xEF\xBF\xBD"}, {"EncodeErrorReplacement", "?"}}));
}

TEST(JobFile, WritesWhatItReadsAndKeepsAnExistingFilesMode) {
  ScratchFolder scratch;
  const auto original = readJobFile(kJobFiles + "two-files.json");
  ASSERT_TRUE(original.ok()) << original.error;
  const auto path = scratch / "job.json";
  testing::writeWholeFile(path, "old");
  // A mode that new files seldom get, so that a kept mode can be told from that of a freshly made
  // file.
  chmod(path.c_str(), 0640);

  ASSERT_EQ(writeJobFile(*original.value, path), "");
  const auto again = readJobFile(path);
  ASSERT_TRUE(again.ok()) << again.error;
  EXPECT_EQ(*again.value, *original.value);
  struct stat info {};
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  // Nothing but the job file is left in the folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch.path()), {}), 1);
}

// Positions count from 1, and indexes in key paths from 0. In the ill-formed UTF-8 row the byte
// 0xC3 in column 31 opens a two-byte sequence, and the error falls on the quote in column 32 that
// should have continued it. The number 1e400 is reported at its first character, column 24 of the
// second line.
TEST(JobFile, ErrorsNameTheFileAndWhatIsWrong) {
  struct Case {
    const char* name;
    std::string text;
    std::string error;
  };
  // In the nesting row the outer object and the one under defaults are levels 1 and 2, and the
  // lists begin in column 38. The 255th bracket is therefore level 257, in column 38 + 254 = 292.
  // That text is also left unclosed, yet the depth is what gets reported. The row with 300
  // brackets inside a text has an escaped quote before the closing one, so a depth count has to
  // follow escapes to know where the text ends.
  const Case cases[] = {
      {"empty", "", "job.json: malformed JSON: parse error at line 1, column 1: syntax error while "
                    "parsing value - unexpected end of input; expected '[', '{', or a literal"},
      {"list", "[]", "job.json: a job file is a JSON object with \"inputFiles\" and \"defaults\""},
      {"no inputFiles", R"({"defaults": {}})", "job.json: inputFiles: missing"},
      {"inputFiles object", R"({"inputFiles": {}})",
       "job.json: inputFiles: expected a list of input file records"},
      {"defaults list", R"({"inputFiles": [], "defaults": []})",
       "job.json: defaults: expected an object of user defaults"},
      {"unknown top key", R"({"inputFiles": [], "input": []})", "job.json: input: unknown key"},
      {"bad record", R"({"inputFiles": [{}, {"FileType": "CSV"}]})",
       "job.json: inputFiles[1].FileType: expected an integer, found a text"},
      {"ill-formed UTF-8", "{\"inputFiles\": [{\"FilePath\": \"\xC3\"}]}",
       "job.json: malformed JSON: parse error at line 1, column 32: syntax error while parsing "
       "value - invalid string: ill-formed UTF-8 byte; last read: '\"\xC3\"'"},
      {"number beyond a double", "{\"inputFiles\": [],\n \"defaults\": {\"x\": [1, 1e400]}}",
       "job.json: the number 1e400 at line 2, column 24 is too large"},
      {"NUL in a path", R"({"inputFiles": [{"FilePath": "a.csv\u0000.txt"}]})",
       "job.json: inputFiles[0].FilePath: a path cannot hold the character NUL (\\u0000)"},
      {"nesting deeper than the limit", R"({"inputFiles": [], "defaults": {"x": )" + std::string(255, '[') + "]]",
       "job.json: JSON nested deeper than 256 levels at line 1, column 292"},
      {"brackets inside texts do not nest", "{\"inputFiles\": \"" + std::string(300, '[') + "\\\"\"}",
       "job.json: inputFiles: expected a list of input file records"},
  };
  for (const Case& c : cases) {
    // No file is involved: the second argument is only the name that the messages begin with.
    const auto read = parseJobFile(c.text, "job.json");
    EXPECT_FALSE(read.ok()) << c.name;
    EXPECT_EQ(read.error, c.error) << c.name;
  }
}

TEST(JobFile, FixtureErrorsCarryThePathAndPosition) {
  struct Case {
    std::string file;
    std::string error;
  };
  // The errors begin with the bare file name, and the comparison puts the folder in front, because
  // readJobFile reports the path as it was given.
  const Case cases[] = {
      {"missing.json", "missing.json: No such file or directory"},
      {"trailing-comma.json",
       "trailing-comma.json: malformed JSON: parse error at line 3, column 32: syntax error while "
       "parsing object key - unexpected '}'; expected string literal"},
      {"wrong-kind.json",
       "wrong-kind.json: inputFiles[1].Operations[1].IntArg2: the number 1.5 is not an integer"},
  };
  for (const Case& c : cases) {
    const auto read = readJobFile(kJobFiles + c.file);
    EXPECT_FALSE(read.ok()) << c.file;
    EXPECT_EQ(read.error, kJobFiles + c.error);
  }
}

TEST(JobFile, NestingUpToTheLimitIsReadAndFarBeyondItIsRefused) {
  // Two levels are the objects around the lists, so nested(256) has 254 lists and just fits. A
  // value below 2 would wrap around, as the subtraction is unsigned.
  const auto nested = [](std::size_t levels) {
    return R"({"inputFiles": [], "defaults": {"x": )" + std::string(levels - 2, '[') + std::string(levels - 2, ']') + "}}";
  };
  EXPECT_TRUE(parseJobFile(nested(256), "job.json").ok());
  // Deep enough that copying the value would run off the end of the stack.
  const auto deep = parseJobFile(nested(140000), "job.json");
  // The same column as for 255 brackets: reading stops at the first bracket beyond the limit,
  // however many follow.
  EXPECT_EQ(deep.error, "job.json: JSON nested deeper than 256 levels at line 1, column 292");
}

TEST(JobFile, OnlyARegularFileOfAtMostOneGibibyteIsRead) {
  ScratchFolder scratch;
  const std::string fifo = (scratch / "fifo.json").string();
  // Opening a pipe for reading normally waits for a writer, and there is none here, so a reader
  // that did so would hang the test instead of failing it. Likewise /dev/zero never comes to an
  // end.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Sparse: the size alone refuses it, before a byte is read.
  const std::string huge = (scratch / "huge.json").string();
  // resize_file needs an existing file, so an empty one is made first.
  std::ofstream{huge}.close();
  // One byte over the limit is the smallest size that must be refused.
  std::filesystem::resize_file(huge, kMaxWholeFileBytes + 1);
  struct Case {
    std::string path;
    std::string error;
  };
  const Case cases[] = {
      {fifo, fifo + ": is not a regular file (a pipe or a device is not read)"},
      {"/dev/zero", "/dev/zero: is not a regular file (a pipe or a device is not read)"},
      {scratch.path().string(), scratch.path().string() + ": Is a directory"},
      {huge, huge + ": is larger than 1 GiB, the most read of a job, operations or defaults file"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(readJobFile(c.path).error, c.error);
    EXPECT_EQ(readOperationsFile(c.path).error, c.error);
  }
}

TEST(JobFile, RefusesToWriteTextThatIsNotUtf8) {
  ScratchFolder scratch;
  JobFile job;
  job.inputFiles.push_back(InputFileRecord{});
  // The byte 0xFF occurs nowhere in valid UTF-8, but a POSIX file name may contain it, so a real
  // path can be impossible to write as JSON.
  job.inputFiles[0].filePath = "/data/\xFF.csv";
  const auto path = scratch / "job.json";
  EXPECT_NE(writeJobFile(job, path).find("not valid UTF-8"), std::string::npos);
  // The refusal must leave nothing behind, not even an empty file at the destination.
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(OperationsFile, ReadsAListOfRecordsAndReportsOthers) {
  const auto read = readOperationsFile(kJobFiles + "grid-operations.json");
  ASSERT_TRUE(read.ok()) << read.error;
  ASSERT_EQ(read.value->size(), 4u);
  EXPECT_EQ(read.value->at(1), OperationRecord(404));
  EXPECT_EQ(read.value->at(3).textValue(RecordKey::Arg2), ",");

  struct Case {
    const char* text;
    const char* error;
  };
  // The list has no key of its own, so messages call it operations, and operations[1] is the
  // second record. For a lone bracket the error is in column 2, just past the end of the text.
  const Case cases[] = {
      {R"({"Code": 404})", "ops.json: an operations file is a JSON list of operation records"},
      {R"([{"Code": 404}, {"Code": 405, "Arg9": ""}])", "ops.json: operations[1].Arg9: unknown key"},
      {"[", "ops.json: malformed JSON: parse error at line 1, column 2: syntax error while parsing "
            "value - unexpected end of input; expected '[', '{', or a literal"},
  };
  for (const Case& c : cases) {
    const auto failed = parseOperationsFile(c.text, "ops.json");
    EXPECT_FALSE(failed.ok()) << c.text;
    EXPECT_EQ(failed.error, c.error);
  }
}

}  // namespace
}  // namespace quarlo
