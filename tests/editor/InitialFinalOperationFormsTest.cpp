/*
 * Checks how the records of a pipeline's first (101) and last (901) operation are turned into form
 * fields and back. fill() loads a record into a form and readInto() writes the form over a record,
 * so the tests go through both and compare. On the way, flags are split out of the bits of
 * IntArg1, separators change between raw and escaped text, and encoding codes become tags. A form
 * may touch just the bits and keys it owns. The last two tests cover the functions that pick the
 * form by the record's code and read the encoding of a selected file.
 */
#include "editor/InitialFinalOperationForms.h"

#include <gtest/gtest.h>

#include "support/RecordBuilders.h"
#include "editor/EncodingTags.h"

namespace quarlo {
namespace {

using K = RecordKey;
using testing::record;

// The fallback makes the conversion lossy: an unknown code 5 becomes tag 1, and tag 1 goes back as
// code 4.
TEST(EncodingTags, ConvertBothWaysAndFallBackToUtf8) {
  struct Case {
    std::int64_t code, tag;
  };
  for (const Case c : {Case{4, 1}, Case{12, 2}, Case{30, 3}, Case{1, 4}}) {
    EXPECT_EQ(tagForEncodingCode(c.code), c.tag) << c.code;
    EXPECT_EQ(encodingCodeForTag(c.tag), c.code) << c.tag;
  }
  for (std::int64_t code : {0, 2, 5, 31}) EXPECT_EQ(tagForEncodingCode(code), 1) << code;
  for (std::int64_t tag : {0, 5, -1}) EXPECT_EQ(encodingCodeForTag(tag), 4) << tag;
}

TEST(InitialOperationForm, FillsChecksSeparatorsAndEncoding) {
  InitialOperationForm form;
  // 49 is 1 + 16 + 32: bit 1 splits the contents into lines, 16 splits lines into columns and 32
  // removes quotes. The record holds real control characters, while the form shows them escaped.
  form.fill(record(101, {{K::IntArg1, 49}, {K::IntArg2, 30}, {K::Arg1, "\r\n"}, {K::Arg2, "\t"}}));
  EXPECT_TRUE(form.splitContentsIntoLines);
  EXPECT_TRUE(form.splitLinesIntoColumns);
  EXPECT_TRUE(form.removeQuotes);
  EXPECT_EQ(form.decodeAsTag, 3);
  EXPECT_EQ(form.lineSeparator, "\\r\\n");
  EXPECT_EQ(form.columnSeparator, "\\t");

  form.fill(record(101, {{K::IntArg1, 16}}));  // absent keys: defaults, not the last values
  EXPECT_FALSE(form.splitContentsIntoLines);
  EXPECT_TRUE(form.splitLinesIntoColumns);
  EXPECT_FALSE(form.removeQuotes);
  EXPECT_EQ(form.decodeAsTag, 1);
  EXPECT_EQ(form.lineSeparator, "");
}

// The record carries data the form has no field for, and readInto() must leave it as it was.
TEST(InitialOperationForm, ReplacesOnlyItsOwnBitsAndKeepsOtherKeys) {
  // 49 and a bit no window owns (64); IntArg5 and Arg3 belong to nobody either.
  const OperationRecord stored = record(101, {{K::IntArg1, 49 | 64}, {K::IntArg2, 12}, {K::Arg1, "\n"},
                                              {K::Arg2, ","}, {K::IntArg5, 9}, {K::Arg3, "keep"}});
  InitialOperationForm form;
  form.fill(stored);
  OperationRecord unchanged = stored;
  form.readInto(unchanged);
  // Filling and reading back without an edit must be a no-op, bit 64 and the foreign keys
  // included.
  EXPECT_EQ(unchanged, stored);

  form.removeQuotes = false;
  form.columnSeparator = "\\t";  // typed in escaped form
  OperationRecord edited = stored;
  form.readInto(edited);
  // Clearing removeQuotes takes 32 away: 49 | 64 is 113, and 113 - 32 is 81, which is 17 | 64.
  EXPECT_EQ(edited.intValue(K::IntArg1), 17 | 64);
  EXPECT_EQ(edited.textValue(K::Arg2), "\t");
  EXPECT_EQ(edited.intValue(K::IntArg5), 9);
  EXPECT_EQ(edited.textValue(K::Arg3), "keep");
}

// In the final record bit 1 adds quotes and bit 2 adds a line separator; 16 is not the form's own
// bit here, although it has a meaning in the initial record.
TEST(FinalOperationForm, RoundTripKeepsForeignBitsAndTheOutputFolder) {
  const OperationRecord stored = record(901, {{K::IntArg1, 16 | 1}, {K::IntArg2, 12}, {K::IntArg3, 3},
                                              {K::Arg1, "\r\n"}, {K::Arg2, "\t"}, {K::Arg3, "/tmp/out"},
                                              {K::Arg4, "a.csv"}});
  FinalOperationForm form;
  form.fill(stored);
  EXPECT_TRUE(form.addQuotes);
  EXPECT_FALSE(form.addLineSeparator);
  EXPECT_EQ(form.encodeAsTag, 2);
  EXPECT_EQ(form.writeModeTag, 3);
  EXPECT_EQ(form.lineSeparator, "\\r\\n");
  EXPECT_EQ(form.fileName, "a.csv");

  form.addQuotes = false;
  form.addLineSeparator = true;
  OperationRecord edited = stored;
  form.readInto(edited);
  // 17 loses bit 1 and gains bit 2, which gives 18; the foreign 16 stays.
  EXPECT_EQ(edited.intValue(K::IntArg1), 16 | 2);
  EXPECT_EQ(edited.textValue(K::Arg1), "\r\n");
  EXPECT_EQ(edited.textValue(K::Arg3), "/tmp/out");
}

TEST(FinalOperationForm, UnknownEncodingIsStoredBackAsUtf8AndWriteModeDefaultsToOverwrite) {
  FinalOperationForm form;
  // Set to a value other than the default, so the 2 expected below has to come from fill() and
  // cannot be a leftover.
  form.writeModeTag = 1;
  form.fill(record(901, {{K::IntArg2, 5}}));
  EXPECT_EQ(form.encodeAsTag, 1);
  EXPECT_EQ(form.writeModeTag, 2);
  // Code 5 has no tag, so the form holds tag 1 and writes 4: reading the form back replaces an
  // encoding it does not know.
  OperationRecord out = record(901, {{K::IntArg2, 5}});
  form.readInto(out);
  EXPECT_EQ(out.intValue(K::IntArg2), 4);
  EXPECT_EQ(out.intValue(K::IntArg3), 2);
  EXPECT_EQ(out.textValue(K::Arg4), "");
}

TEST(UpdateOperationDictionary, ReadsTheWindowOfTheRecordsCode) {
  InitialOperationForm initial;
  initial.splitContentsIntoLines = true;
  initial.decodeAsTag = 4;
  FinalOperationForm final;
  final.fileName = "out.txt";

  // Bit 32 belongs to the initial form, where removeQuotes is off, so it is cleared; bit 1 is set
  // from splitContentsIntoLines, which leaves 1.
  OperationRecord first = record(101, {{K::IntArg1, 32}});
  updateOperationDictionary(first, initial, final);
  EXPECT_EQ(first.intValue(K::IntArg1), 1);
  EXPECT_EQ(first.intValue(K::IntArg2), 1);
  EXPECT_FALSE(first.has(K::Arg4));

  OperationRecord last = record(901);
  updateOperationDictionary(last, initial, final);
  EXPECT_EQ(last.textValue(K::Arg4), "out.txt");

  // Code 201 has neither of the two forms, so its record must come through unchanged.
  const OperationRecord other = record(201, {{K::Arg1, "x"}});
  OperationRecord copy = other;
  updateOperationDictionary(copy, initial, final);
  EXPECT_EQ(copy, other);
}

TEST(StringEncodingForSelectedFinalOperation, OnlyOneSelectedFileWithAFullPipelineCounts) {
  InputFileRecord full;
  full.operations = {record(101), record(901, {{K::IntArg2, 12}})};
  InputFileRecord noEncoding;
  noEncoding.operations = {record(101), record(901)};
  InputFileRecord single;
  // It has an encoding, but a pipeline of one operation does not count, so the answer is the
  // default 4 and not 12.
  single.operations = {record(901, {{K::IntArg2, 12}})};
  const std::vector<InputFileRecord> files = {full, noEncoding, single};
  struct Case {
    const char* id;
    IndexSet selection;
    std::int64_t expected;
  };
  const Case cases[] = {
      {"one-file", IndexSet{0}, 12},
      {"absent-encoding", IndexSet{1}, 4},
      {"pipeline-of-one", IndexSet{2}, 4},
      {"two-files", IndexSet{0, 1}, 4},
      {"none", IndexSet{}, 4},
      {"out-of-range", IndexSet{7}, 4},
  };
  for (const Case& c : cases) EXPECT_EQ(stringEncodingForSelectedFinalOperation(files, c.selection), c.expected) << c.id;
}

}  // namespace
}  // namespace quarlo
