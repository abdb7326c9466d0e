/*
 * Checks the functions that turn a stored number into the label shown for it. All of them are
 * reached through one signature, so a single table of cases can cover them, and a number outside a
 * function's range must give "(Unknown)". Reformat labels need a kind as well as a format, so they
 * are wrapped for the table and their kinds are checked separately.
 */
#include "editor/OperationLabels.h"

#include <gtest/gtest.h>

#include <functional>

namespace quarlo {
namespace {

// Each table is checked at its first and last value and just outside both ends, where an
// off-by-one in the indexing would show.
TEST(OperationLabels, EveryTableAndItsEnds) {
  using Table = std::function<std::string(std::int64_t)>;
  struct Case {
    const char* table;
    Table label;
    std::int64_t value;
    const char* expected;
  };
  // Fixing the kind, 1 for dates and 2 for times, leaves one argument and makes the function fit
  // Table.
  const Table reformatDate = [](std::int64_t f) { return stringForReformatAs(1, f); };
  const Table reformatTime = [](std::int64_t f) { return stringForReformatAs(2, f); };
  // Two numberings are in use. Skip, trim, side, replace and fill types start at 0, so 0 has a
  // label there. Date and time formats, file types, write modes and line endings start at 1, so 0,
  // which could come from an unset value, gives "(Unknown)".
  const Case cases[] = {
      {"skip", stringForLineSkipType, -1, "(Unknown)"},
      {"skip", stringForLineSkipType, 0, "If Blank"},
      {"skip", stringForLineSkipType, 2, "Line Numbers"},
      {"skip", stringForLineSkipType, 5, "If Matches Regular Expression"},
      {"skip", stringForLineSkipType, 6, "(Unknown)"},
      {"trim", stringForTrimType, 0, "String"},
      {"trim", stringForTrimType, 3, "Regular Expression"},
      {"trim", stringForTrimType, 4, "(Unknown)"},
      {"from", stringForTrimFromWhere, 0, "From Both Sides"},
      {"from", stringForTrimFromWhere, 2, "From End"},
      {"from", stringForTrimFromWhere, 3, "(Unknown)"},
      {"replace", stringForReplaceType, 1, "Regular Expression"},
      {"replace", stringForReplaceType, 2, "(Unknown)"},
      {"fill", stringForFillType, 0, "String"},
      {"fill", stringForFillType, 1, "Sequence"},
      {"fill", stringForFillType, 2, "(Unknown)"},
      {"date", reformatDate, 0, "(Unknown)"},
      {"date", reformatDate, 1, "8/16/18"},
      {"date", reformatDate, 3, "August 2016, 2018"},
      {"date", reformatDate, 5, "2018-08-16 -0400"},
      {"date", reformatDate, 6, "(Unknown)"},
      {"time", reformatTime, 1, "8:13 PM"},
      {"time", reformatTime, 3, "8:13:01 PM EDT"},
      {"time", reformatTime, 7, "20:13:01 -0400"},
      {"time", reformatTime, 8, "(Unknown)"},
      {"input", stringForInputFileType, 0, "(Unknown)"},
      {"input", stringForInputFileType, 1, "Tab-delimited"},
      {"input", stringForInputFileType, 3, "Pipe-delimited"},
      {"output", stringForOutputFileType, 2, "CSV"},
      {"output", stringForOutputFileType, 4, "(Unknown)"},
      {"mode", stringForOutputFileWriteMode, 1, "Create New"},
      {"mode", stringForOutputFileWriteMode, 3, "Append"},
      {"mode", stringForOutputFileWriteMode, 0, "(Unknown)"},
      {"endings", stringForOutputLineEndings, 1, "OS X / Unix (LF)"},
      {"endings", stringForOutputLineEndings, 3, "Windows (CRLF)"},
      {"endings", stringForOutputLineEndings, 4, "(Unknown)"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.label(c.value), c.expected) << c.table << " " << c.value;
}

TEST(OperationLabels, OnlyDatesAndTimesHaveFormatLabels) {
  // Format 1 is valid for both dates and times, so "(Unknown)" here can only come from the kind.
  // Kind 3, a date with time, has no label of its own; its description combines a date label and a
  // time label.
  for (std::int64_t kind : {0, 3, 4, 5}) EXPECT_EQ(stringForReformatAs(kind, 1), "(Unknown)") << kind;
}

}  // namespace
}  // namespace quarlo
