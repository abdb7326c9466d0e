/*
 * Checks that operation and input file records survive the way to JSON and back, and that input of
 * the wrong shape is refused with an exact message. The round trips write a record, turn the JSON
 * into text, parse and read it again, and compare the result with the start. The error tests pass
 * a reader bad JSON and a path, which opens the expected message. Two builder functions supply
 * filled records, which the tests also alter to get absent, empty or differently typed values.
 */
#include "model/RecordJson.h"

#include <gtest/gtest.h>

namespace quarlo {
namespace {

using nlohmann::json;

// Fills all ten argument keys and mixes numbers and texts against their usual places, so a
// conversion that picked the kind by the key's name would change the record.
OperationRecord everyKeyRecord() {
  OperationRecord record(303);
  record.set(RecordKey::IntArg1, 1);
  record.set(RecordKey::IntArg2, "5");  // a text where an integer is usual keeps being a text
  record.set(RecordKey::IntArg3, INT64_MIN);
  // A double cannot hold INT64_MAX exactly, so this value comes back unchanged only if it stays an
  // integer all the way.
  record.set(RecordKey::IntArg4, INT64_MAX);
  // A bare literal 0 is also a null pointer constant and could match a const char* overload; a
  // typed zero cannot.
  record.set(RecordKey::IntArg5, std::int64_t{0});
  record.set(RecordKey::Arg1, "1, 3 - 4");
  record.set(RecordKey::Arg2, "");
  // Holds a character beyond ASCII as UTF-8 bytes, then quotes, a newline, a tab and a backslash,
  // which JSON has to escape.
  record.set(RecordKey::Arg3, "\xE2\x80\x94 \"quoted\"\n\t\\");
  record.set(RecordKey::Arg4, 17);  // a number where a text is usual keeps being a number
  record.set(RecordKey::Arg5, "2");
  return record;
}

TEST(RecordJson, OperationRecordsRoundTripEveryKeyWithItsKind) {
  OperationRecord numberArg5 = everyKeyRecord();
  // The number 2 here and the text "2" in everyKeyRecord must each return as the kind they were.
  numberArg5.set(RecordKey::Arg5, 2);
  OperationRecord sparse(901);
  sparse.set(RecordKey::Arg4, "out.csv");
  for (const OperationRecord& record : {everyKeyRecord(), numberArg5, sparse, OperationRecord()}) {
    const json written = operationRecordToJson(record);
    // Through text too, as a job file carries it.
    const auto read = operationRecordFromJson(json::parse(written.dump()), "record");
    // Stops the test on failure, before the next line dereferences a value that is not there.
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(*read.value, record) << written.dump();
  }
  // Absent keys are left out, not written as null or as an empty text.
  EXPECT_EQ(operationRecordToJson(sparse), json::parse(R"({"Code": 901, "Arg4": "out.csv"})"));
  EXPECT_EQ(operationRecordToJson(everyKeyRecord())["Arg5"], json("2"));
}

// A real without a fraction is accepted and stored as an integer: 2.0 becomes 2 and -1e3 becomes
// -1000.
TEST(RecordJson, WholeRealsReadAsIntegers) {
  const auto read = operationRecordFromJson(json::parse(R"({"Code": 2.0, "IntArg1": -1e3})"), "r");
  ASSERT_TRUE(read.ok()) << read.error;
  EXPECT_EQ(*read.value->get(RecordKey::Code), RecordValue(std::int64_t{2}));
  EXPECT_EQ(*read.value->get(RecordKey::IntArg1), RecordValue(std::int64_t{-1000}));
}

TEST(RecordJson, OperationRecordErrorsNameTheKeyAndTheProblem) {
  struct Case {
    const char* input;
    const char* error;
  };
  // Key names are case-sensitive, so "code" is unknown. 9223372036854775808 is one more than
  // INT64_MAX and is reported as too large, while 1e300, written as a real, is reported as not an
  // integer.
  const Case cases[] = {
      {R"([1])", "ops[3]: expected an object, found a list"},
      {R"({"Code": 101, "IntArg6": 1})", "ops[3].IntArg6: unknown key"},
      {R"({"code": 101})", "ops[3].code: unknown key"},
      {R"({"IntArg1": 1.5})", "ops[3].IntArg1: the number 1.5 is not an integer"},
      {R"({"IntArg1": 1e300})", "ops[3].IntArg1: the number 1e+300 is not an integer"},
      {R"({"IntArg1": 9223372036854775808})",
       "ops[3].IntArg1: the number 9223372036854775808 is too large"},
      {R"({"Arg5": true})", "ops[3].Arg5: expected an integer or a text, found a boolean"},
      {R"({"Arg1": null})", "ops[3].Arg1: expected an integer or a text, found null"},
      {R"({"Arg1": ["a"]})", "ops[3].Arg1: expected an integer or a text, found a list"},
      {R"({"Arg1": {"a": 1}})", "ops[3].Arg1: expected an integer or a text, found an object"},
  };
  for (const Case& c : cases) {
    const auto read = operationRecordFromJson(json::parse(c.input), "ops[3]");
    EXPECT_FALSE(read.ok()) << c.input;
    // The whole text is compared, so a change of wording in the reader needs the same change in
    // the table.
    EXPECT_EQ(read.error, c.error) << c.input;
  }
}

InputFileRecord fullInputFile() {
  InputFileRecord record;
  record.filePath = "/data/in put/ä.csv";
  record.fileName = "ä.csv";
  record.fileEncoding = 12;
  record.fileType = 2;
  record.operations = {OperationRecord(101), everyKeyRecord(), OperationRecord(901)};
  // The empty name of column 1 is a valid entry and must not be dropped.
  record.expectedColumnsInLine = std::vector<ColumnEntry>{{0, "Name"}, {1, ""}, {2, "Ünit"}};
  return record;
}

TEST(RecordJson, InputFileRecordsRoundTripPresentAndAbsentKeys) {
  InputFileRecord bare;  // every scalar absent, empty pipeline
  InputFileRecord noColumns = fullInputFile();
  // No column list and an empty one are separate states, and each must come back as it was.
  noColumns.expectedColumnsInLine.reset();
  InputFileRecord emptyColumns = fullInputFile();
  emptyColumns.expectedColumnsInLine = std::vector<ColumnEntry>{};
  for (const InputFileRecord& record : {fullInputFile(), bare, noColumns, emptyColumns}) {
    const json written = inputFileRecordToJson(record);
    const auto read = inputFileRecordFromJson(json::parse(written.dump()), "file");
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(*read.value, record) << written.dump();
  }
  // The list of operations is written even when it is empty, unlike the absent scalars and
  // columns.
  EXPECT_EQ(inputFileRecordToJson(bare), json::parse(R"({"Operations": []})"));
  // Reading is more lenient than writing: without the Operations key the pipeline is simply empty.
  const auto withoutOperations = inputFileRecordFromJson(json::object(), "file");
  ASSERT_TRUE(withoutOperations.ok());
  EXPECT_TRUE(withoutOperations.value->operations.empty());
}

TEST(RecordJson, InputFileRecordErrorsNameTheRecordAndTheKey) {
  struct Case {
    const char* input;
    const char* error;
  };
  // The path grows with the nesting and counts from 0: a bad code in the second operation is
  // reported at inputFiles[1].Operations[1].Code. The file's own integers are stricter than an
  // operation's arguments, so the text "4" is refused as FileEncoding. A column entry needs both
  // of its keys, and its index must be 0 or more.
  const Case cases[] = {
      {R"("x")", "inputFiles[1]: expected an object, found a text"},
      {R"({"FilePath": 3})", "inputFiles[1].FilePath: expected a text, found a number"},
      {R"({"FileName": null})", "inputFiles[1].FileName: expected a text, found null"},
      {R"({"FileEncoding": "4"})", "inputFiles[1].FileEncoding: expected an integer, found a text"},
      {R"({"FileType": 2.5})", "inputFiles[1].FileType: the number 2.5 is not an integer"},
      {R"({"Operations": {}})", "inputFiles[1].Operations: expected a list, found an object"},
      {R"({"Operations": [{"Code": 101}, {"Code": false}]})",
       "inputFiles[1].Operations[1].Code: expected an integer or a text, found a boolean"},
      {R"({"ExpectedColumnsInLine": [{"ColumnIndex": 0}]})",
       "inputFiles[1].ExpectedColumnsInLine[0].ColumnDescriptor: missing"},
      {R"({"ExpectedColumnsInLine": [{"ColumnDescriptor": "a"}]})",
       "inputFiles[1].ExpectedColumnsInLine[0].ColumnIndex: missing"},
      {R"({"ExpectedColumnsInLine": [{"ColumnIndex": -1, "ColumnDescriptor": "a"}]})",
       "inputFiles[1].ExpectedColumnsInLine[0].ColumnIndex: a column index cannot be negative"},
      {R"({"ExpectedColumnsInLine": [{"ColumnIndex": 0, "ColumnDescriptor": "a", "X": 1}]})",
       "inputFiles[1].ExpectedColumnsInLine[0].X: unknown key"},
      {R"({"ExpectedColumnsInLine": "a"})",
       "inputFiles[1].ExpectedColumnsInLine: expected a list, found a text"},
      {R"({"Pipeline": []})", "inputFiles[1].Pipeline: unknown key"},
  };
  for (const Case& c : cases) {
    const auto read = inputFileRecordFromJson(json::parse(c.input), "inputFiles[1]");
    EXPECT_FALSE(read.ok()) << c.input;
    EXPECT_EQ(read.error, c.error) << c.input;
  }
}

}  // namespace
}  // namespace quarlo
