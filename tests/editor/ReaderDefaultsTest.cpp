// The readers of a record that lacks an argument: the run, the description, the operation
// windows, the grid engine and the job store each take it as their own table says. Where
// they differ, each is pinned here next to the others, so that a change to one reader's
// default shows up as that reader's change and cannot slip into another's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/RecordBuilders.h"
#include "clipboard/GridOperations.h"
#include "editor/ColumnOperationForms.h"
#include "editor/EncodingTags.h"
#include "editor/InitialFinalOperationForms.h"
#include "editor/LineOperationForms.h"
#include "editor/OperationDescription.h"
#include "engine/ColumnStage.h"
#include "engine/FileSettings.h"
#include "engine/ValueReformatter.h"
#include "model/ArgumentDefaults.h"
#include "model/FieldsAndLinesParser.h"
#include "model/OperationCode.h"

namespace quarlo {
namespace {

using K = RecordKey;
using testing::record;

// Passes no final record, and an initial one only when the caller gives it, so the text shows what
// the describer falls back on by itself.
std::string describe(const OperationRecord& r, const OperationRecord* initial = nullptr) {
  return descriptionForOperation(r, initial, nullptr).description;
}

// A missing file name has two readings: the run and the form take it as empty, while the
// description shows a name. Sharing one default between them would change what is run or what is
// shown.
TEST(ReaderDefaults, FinalWithoutFileNameRunsNamelessButIsDescribedAsOutputTxt) {
  const OperationRecord final = record(op::Final);
  EXPECT_EQ(FileSettings::fromPipeline({record(op::Initial), final}).outputFileName, "");
  EXPECT_EQ(describe(final), "Encode as UTF-8; Write to \"output.txt\"");
  FinalOperationForm form;
  // The form starts with an old value, so the check proves that filling clears the field and does
  // not just leave it alone.
  form.fileName = "left over";
  form.fill(final);
  EXPECT_EQ(form.fileName, "");
}

TEST(ReaderDefaults, ColumnCountWithoutNumberRunsAsZeroShowsMinusOneAndOpensOnTheFilesCount) {
  // The initial and the final count are separate operations with the same defaults, so both codes
  // go through the same checks.
  for (const std::int64_t code : {op::SetInitialNumberOfColumns, op::SetFinalNumberOfColumns}) {
    SCOPED_TRACE(code);
    const OperationRecord count = record(code, {{K::Arg1, "-"}});

    // The run brings every line to no column at all.
    FileSettings settings;
    settings.columnSeparator = ",";
    const std::vector<OperationRecord> pipeline = {record(op::Initial), count, record(op::Final)};
    ValueReformatter reformatter;
    ColumnStage stage(pipeline, settings, reformatter, [](std::string) {});
    std::vector<std::string> fields;
    std::string line;
    // The line splits into three fields at the comma, and a count taken as 0 removes them all. The
    // fields and the joined line both come out empty.
    stage.process("a,b,c", 1, fields, line);
    EXPECT_TRUE(fields.empty());
    EXPECT_EQ(line, "");

    EXPECT_EQ(describe(count), "Number of columns: -1; Text for added columns \"-\"");

    // The form opens on the number of columns the file is expected to have, here 4, and falls back
    // to 0 when there is no file to ask.
    InputFileRecord fourColumns;
    fourColumns.expectedColumnsInLine = std::vector<ColumnEntry>(4);
    SetNumberOfColumnsForm form;
    form.fill(count, &fourColumns);
    EXPECT_EQ(form.requiredNumberOfColumns, "4");
    form.fill(count, nullptr);
    EXPECT_EQ(form.requiredNumberOfColumns, "0");

    EXPECT_EQ(defaultIntArgument(code, K::IntArg1), 0);
  }
}

TEST(ReaderDefaults, EditCellWithoutPlaceIsRefusedByTheGridAndTheStoreAndDescribedAtLineZero) {
  const OperationRecord edit = record(op::EditCell, {{K::Arg1, "v"}});
  Grid grid{{"a", "b"}, {"c"}};
  TwoDimensionalMutableIndexSet selection;
  GridOperationContext context{grid, selection, {}};
  applyGridOperation(edit, context);
  EXPECT_EQ(context.error, "Index out of range");
  // A refused edit reports through the context's error and leaves the cells as they were.
  EXPECT_EQ(grid, (Grid{{"a", "b"}, {"c"}}));

  EXPECT_EQ(describe(edit), "Set value at line 0 column 0 to \"v\"");
  // The store writes the place as none too, so a restored job refuses it as well.
  EXPECT_EQ(defaultIntArgument(op::EditCell, K::IntArg1), -1);
  EXPECT_EQ(defaultIntArgument(op::EditCell, K::IntArg2), -1);
}

TEST(ReaderDefaults, EncodingsAndWriteModeAgreeAcrossEveryReader) {
  const OperationRecord initial = record(op::Initial);
  const OperationRecord final = record(op::Final);
  const FileSettings run = FileSettings::fromPipeline({initial, final});
  EXPECT_EQ(run.decodeEncoding, encoding::UTF8);
  EXPECT_EQ(run.encodeEncoding, encoding::UTF8);
  EXPECT_EQ(run.writeMode, writeMode::Overwrite);

  // The name is taken from the parser and not written out, so the checks compare the description
  // with the parser's own wording.
  const std::string utf8 = FieldsAndLinesParser::stringForEncoding(encoding::UTF8);
  EXPECT_EQ(describe(initial), "Decode as " + utf8);
  EXPECT_EQ(describe(final), "Encode as " + utf8 + "; Write to \"output.txt\"");
  // Just the write mode is given, which shows that each argument falls back separately: the
  // encoding and the file name keep their defaults.
  EXPECT_EQ(describe(record(op::Final, {{K::IntArg3, writeMode::Append}})),
            "Encode as " + utf8 + "; Append to \"output.txt\"");

  InitialOperationForm initialForm;
  // The forms start on values other than the defaults, so a fill that skipped a missing argument
  // would leave them behind and fail.
  initialForm.decodeAsTag = tagForEncodingCode(encoding::MacRoman);
  initialForm.fill(initial);
  EXPECT_EQ(initialForm.decodeAsTag, tagForEncodingCode(encoding::UTF8));
  FinalOperationForm finalForm;
  finalForm.encodeAsTag = tagForEncodingCode(encoding::ASCII);
  finalForm.writeModeTag = writeMode::Append;
  finalForm.fill(final);
  EXPECT_EQ(finalForm.encodeAsTag, tagForEncodingCode(encoding::UTF8));
  EXPECT_EQ(finalForm.writeModeTag, writeMode::Overwrite);

  EXPECT_EQ(defaultIntArgument(op::Initial, K::IntArg2), encoding::UTF8);
  EXPECT_EQ(defaultIntArgument(op::Final, K::IntArg2), encoding::UTF8);
  EXPECT_EQ(defaultIntArgument(op::Final, K::IntArg3), writeMode::Overwrite);
}

TEST(ReaderDefaults, ReformatWithoutKindOrFormatsIsADateInFormatOneEverywhere) {
  // The record names the columns and nothing else, so the kind, the formats and the digits all
  // come from each reader's defaults.
  const OperationRecord reformat = record(op::ReformatColumn, {{K::Arg1, "2"}});
  const ReformatRequest run(reformat);
  EXPECT_EQ(run.kind, reformatAs::Date);
  EXPECT_EQ(run.format, 1);
  EXPECT_EQ(run.timeFormat, 1);
  EXPECT_EQ(run.digits, 0);

  EXPECT_EQ(describe(reformat), "Reformat as Date with format \"8/16/18\" in columns \"2\"");
  // With the kind given as date and time, both formats still fall back to 1, which gives 8/16/18
  // followed by 8:13 PM. The missing column list is shown as an empty pair of quotes.
  EXPECT_EQ(describe(record(op::ReformatColumn, {{K::IntArg2, reformatAs::DateTime}})),
            "Reformat as Date Time with format \"8/16/18 8:13 PM\" in columns \"\"");

  ReformatColumnForm form;
  form.reformatAsTag = reformatAs::Number;
  form.fill(reformat, nullptr);
  EXPECT_EQ(form.reformatAsTag, reformatAs::Date);
  EXPECT_EQ(form.dateTag, 1);
  EXPECT_EQ(form.digitsToTheRight, "0");

  // The store's defaults are checked key by key, and the trace names the key, so a failure tells
  // which one has moved away from 1.
  for (const RecordKey key : {K::IntArg2, K::IntArg3, K::IntArg4}) {
    EXPECT_EQ(defaultIntArgument(op::ReformatColumn, key), 1) << recordKeyName(key);
  }
}

}  // namespace
}  // namespace quarlo
