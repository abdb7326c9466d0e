/*
 * Sends single lines through a ColumnStage built from a small pipeline and compares the output
 * line with the expected one. The helper functions turn short arguments into operation records,
 * csvPipeline sets them between an initial and a final record, and the stage gets that pipeline
 * together with the settings derived from it. The tests own the field and line buffers and pass
 * the same ones to each call, so anything left over from the line before would show. One suite
 * covers the general column operations, a second covers dates the reformatter may remember, and a
 * last test asks for the expected columns without processing a line.
 */
#include "engine/ColumnStage.h"

#include <gtest/gtest.h>

#include "DateTestSupport.h"
#include "support/RecordBuilders.h"
#include "engine/JobLog.h"
#include "engine/ValueReformatter.h"

namespace quarlo {
namespace {

using K = RecordKey;
using testing::record;

// A CSV pipeline: lines at line feeds, columns at commas, quotes removed when `quotes`;
// output columns joined with commas, every field quoted when `addQuotes`.
std::vector<OperationRecord> csvPipeline(std::vector<OperationRecord> middle, bool addQuotes = false,
                                         std::string columnSeparator = ",") {
  // The column separator goes into the initial record only and decides how input lines are split;
  // the output is joined with commas whatever it is. An empty separator gives a pipeline whose
  // lines are not split into columns.
  return testing::pipeline(testing::initialRecord(49, "\n", std::move(columnSeparator)), std::move(middle),
                           record(op::Final, {{K::IntArg1, addQuotes ? 1 : 0}, {K::Arg1, "\n"}, {K::Arg2, ","}}));
}

// The name also becomes part of the Google Test name, so it must be unique within its suite and
// hold only letters, digits and underscores.
struct ColumnCase {
  const char* name;
  std::vector<OperationRecord> pipeline;
  std::string line;
  std::string expected;
};

class ColumnStageTest : public ::testing::TestWithParam<ColumnCase> {};

TEST_P(ColumnStageTest, GivesTheExpectedOutputLine) {
  const ColumnCase& c = GetParam();
  const FileSettings settings = FileSettings::fromPipeline(c.pipeline);
  ValueReformatter reformatter;
  JobLog log([] { return std::filesystem::path(); });
  ColumnStage stage(c.pipeline, settings, reformatter, warningsTo(log));
  std::vector<std::string> fields;
  std::string line;
  stage.process(c.line, 1, fields, line);
  EXPECT_EQ(line, c.expected);
  stage.process(c.line, 2, fields, line);  // buffers reused for the next line give the same
  EXPECT_EQ(line, c.expected);
}

// what selects the kind of trimming: in the cases below, 2 takes the spaces around a field,
// turning " b " into "b", and 3 with "/" takes out every slash, turning 4/15/16 into 41516.
OperationRecord trimColumn(std::string columns, std::int64_t what, std::string arg) {
  return record(op::TrimColumn, {{K::IntArg2, what}, {K::Arg1, std::move(columns)}, {K::Arg2, std::move(arg)}});
}
// type 0 finds plain text and 1 a regular expression, whose template may use groups such as $2$1.
// flags 1 makes the search case sensitive: replacing x by y in "Xx" then gives "Xy".
OperationRecord replaceColumn(std::string columns, std::int64_t type, std::string what, std::string with,
                              std::int64_t flags = 0) {
  return record(op::ReplaceColumn, {{K::IntArg1, flags}, {K::IntArg2, type},
                {K::Arg1, std::move(columns)}, {K::Arg2, std::move(what)}, {K::Arg3, std::move(with)}});
}
// Code 351 sets the column count ahead of the other operations in these cases, 361 sets it on the
// finished fields, after quoting. Short lines are filled up with text and long ones cut; with 351
// a negative count changes nothing.
OperationRecord columns(std::int64_t code, std::int64_t count, std::string text) {
  return record(code, {{K::IntArg1, count}, {K::Arg1, std::move(text)}});
}
// Commas part the output columns and plus signs the fields joined into one: "1 + 2, 3" with a
// space turns a,b,c,d into "a b" and c. Columns not named are dropped.
OperationRecord joinColumns(std::string groups, std::string joiner) {
  return record(op::JoinColumns, {{K::Arg1, std::move(groups)}, {K::Arg2, std::move(joiner)}});
}
OperationRecord rearrange(std::string order) {
  return record(op::RearrangeColumns, {{K::Arg1, std::move(order)}});
}

// Rearranging goes by output position, and a position whose entry names no existing column keeps
// its own field. With "3, 1, 2" on a,b the first position finds no column 3 and keeps a, the
// second takes column 1 and the third column 2, giving a,a,b. In a join, a missing index is
// skipped without its joiner, so "1 + 9 + 2" gives a-b, and a group with no usable index leaves an
// empty column. Final counts run one after the other: 1 cuts a,b,c to a, then 2 fills up to a,z.
INSTANTIATE_TEST_SUITE_P(Stage, ColumnStageTest, ::testing::Values(
    ColumnCase{"no_operations_keeps_fields", csvPipeline({}), "a,\"b,c\",d", "a,b,c,d"},
    ColumnCase{"trim_listed_column", csvPipeline({trimColumn("2", 2, "")}), "a, b ,c", "a,b,c"},
    ColumnCase{"trim_column_beyond_line", csvPipeline({trimColumn("5", 2, "")}), "a, b ,c", "a, b ,c"},
    ColumnCase{"replace_listed_columns", csvPipeline({replaceColumn("1 - 2", 0, "x", "y")}), "xx,x,x", "yy,y,x"},
    ColumnCase{"replace_ignores_case", csvPipeline({replaceColumn("1", 0, "x", "y")}), "X", "y"},
    ColumnCase{"replace_case_sensitive", csvPipeline({replaceColumn("1", 0, "x", "y", 1)}), "Xx", "Xy"},
    ColumnCase{"replace_regex_template", csvPipeline({replaceColumn("1", 1, "(a)(b)", "$2$1")}), "ab,ab", "ba,ab"},
    ColumnCase{"replace_empty_find_unchanged", csvPipeline({replaceColumn("1", 0, "", "y")}), "a", "a"},
    ColumnCase{"initial_count_pads", csvPipeline({columns(351, 3, "N/A")}), "a,b", "a,b,N/A"},
    ColumnCase{"initial_count_cuts", csvPipeline({columns(351, 3, "N/A")}), "a,b,c,d", "a,b,c"},
    ColumnCase{"initial_count_negative_keeps", csvPipeline({columns(351, -1, "x")}), "a,b", "a,b"},
    ColumnCase{"join_groups_drop_others", csvPipeline({joinColumns("1 + 2, 3", " ")}), "a,b,c,d", "a b,c"},
    ColumnCase{"join_group_missing_index", csvPipeline({joinColumns("1 + 9 + 2, x", "-")}), "a,b", "a-b,"},
    ColumnCase{"join_wins_over_rearrange", csvPipeline({rearrange("2, 1"), joinColumns("1 + 2", "")}), "a,b", "ab"},
    ColumnCase{"only_first_join_counts", csvPipeline({joinColumns("2", ""), joinColumns("1", "")}), "a,b", "b"},
    ColumnCase{"rearrange", csvPipeline({rearrange("3, 1, 2")}), "a,b,c", "c,a,b"},
    ColumnCase{"rearrange_keeps_unreached", csvPipeline({rearrange("3, 1, 2")}), "a,b,c,d", "c,a,b,d"},
    ColumnCase{"rearrange_short_line", csvPipeline({rearrange("3, 1, 2")}), "a,b", "a,a,b"},
    ColumnCase{"rearrange_out_of_range_entry", csvPipeline({rearrange("0, x, 2")}), "a,b", "a,b,b"},
    ColumnCase{"add_quotes_doubles_quotes", csvPipeline({}, true), "a,\"b\"\"c\"", "\"a\",\"b\"\"c\""},
    ColumnCase{"final_count_after_quotes", csvPipeline({columns(361, 3, "x")}, true), "a", "\"a\",x,x"},
    ColumnCase{"final_counts_in_order", csvPipeline({columns(361, 1, ""), columns(361, 2, "z")}), "a,b,c", "a,z"},
    ColumnCase{"final_count_zero_empties", csvPipeline({columns(361, 0, "")}), "a,b", ""},
    ColumnCase{"operations_in_pipeline_order",
               csvPipeline({columns(351, 2, "p"), replaceColumn("2", 0, "p", "q")}), "a", "a,q"},
    ColumnCase{"no_separator_no_stage",
               csvPipeline({trimColumn("1", 1, "a"), columns(361, 0, "")}, true, ""), "a,b", "a,b"}),
    [](const auto& info) { return std::string(info.param.name); });

// A date the reformatter remembers becomes the field without a copy: the edits around it
// must neither change what it remembers nor lose a result written over the value they read.
OperationRecord reformatDates(std::string columns, std::int64_t format) {
  return record(op::ReformatColumn, {{K::IntArg2, 1}, {K::IntArg3, format}, {K::Arg1, std::move(columns)}});
}

class ColumnStageDatesTest : public ::testing::TestWithParam<ColumnCase> {};

// The first pass converts the date and the later ones can take it from what the reformatter
// remembers. A third pass is there because an edit that spoiled the remembered value during the
// second would only show in the next.
TEST_P(ColumnStageDatesTest, GivesTheExpectedOutputLineFirstAndWhenRemembered) {
  const ColumnCase& c = GetParam();
  const FileSettings settings = FileSettings::fromPipeline(c.pipeline);
  // The locale is fixed because the expected dates, such as 4/15/16, are in the short form of
  // en_US.
  ValueReformatter reformatter(test::environment("en_US"));
  JobLog log([] { return std::filesystem::path(); });
  ColumnStage stage(c.pipeline, settings, reformatter, warningsTo(log));
  std::vector<std::string> fields;
  std::string line;
  for (std::int64_t number = 1; number <= 3; ++number) {
    stage.process(c.line, number, fields, line);
    EXPECT_EQ(line, c.expected) << "line " << number;
  }
}

// In replace_reformat_replace the field goes from 2016-04-15 to 2016-05-15, then 5/15/16, then
// 5.15.16. The last edit works on the reformatted value, so if it reached the remembered one,
// later passes could start from the wrong text. A value that is no date goes on as the edits
// before left it, and a blank field keeps its space.
INSTANTIATE_TEST_SUITE_P(Stage, ColumnStageDatesTest, ::testing::Values(
    ColumnCase{"reformat", csvPipeline({reformatDates("1", 1)}), "2016-04-15,x", "4/15/16,x"},
    ColumnCase{"two_columns_one_date", csvPipeline({reformatDates("1-2", 1)}), "2016-04-15,2016-04-15",
               "4/15/16,4/15/16"},
    ColumnCase{"replace_reformat_replace",
               csvPipeline({replaceColumn("1", 0, "-04-", "-05-"), reformatDates("1", 1),
                            replaceColumn("1", 0, "/", ".")}),
               "2016-04-15", "5.15.16"},
    ColumnCase{"reformat_then_replace", csvPipeline({reformatDates("1", 1), replaceColumn("1", 0, "/", ".")}),
               "2016-04-15", "4.15.16"},
    ColumnCase{"reformat_then_trim", csvPipeline({reformatDates("1", 1), trimColumn("1", 3, "/")}), "2016-04-15",
               "41516"},
    ColumnCase{"reformat_twice", csvPipeline({reformatDates("1", 4), reformatDates("1", 1)}), "2016-04-15",
               "4/15/16"},
    ColumnCase{"unreadable_kept", csvPipeline({replaceColumn("1", 0, "x", "y"), reformatDates("1", 1)}), "x-date",
               "y-date"},
    ColumnCase{"padded_date_trimmed", csvPipeline({reformatDates("1", 1)}), " 2016-04-15\t,x", "4/15/16,x"},
    ColumnCase{"blank_kept", csvPipeline({reformatDates("1", 1)}), " ,x", " ,x"}),
    [](const auto& info) { return std::string(info.param.name); });

// The three raw fields, with the quotes around h2 removed, are filled up to four by the first
// count. The second count, 1, must not take part, or only h1 would be left. Entries are numbered
// from 0, while the column lists in operations count from 1.
TEST(ColumnStageExpected, RecordsTheRawFieldsBroughtToTheFirstInitialCount) {
  const auto pipeline = csvPipeline({columns(351, 4, "-"), columns(351, 1, "")});
  const FileSettings settings = FileSettings::fromPipeline(pipeline);
  ValueReformatter reformatter;
  JobLog log([] { return std::filesystem::path(); });
  ColumnStage stage(pipeline, settings, reformatter, warningsTo(log));
  EXPECT_EQ(stage.expectedColumns("h1,\"h2\",h3"),
            (std::vector<ColumnEntry>{{0, "h1"}, {1, "h2"}, {2, "h3"}, {3, "-"}}));
}

}  // namespace
}  // namespace quarlo
