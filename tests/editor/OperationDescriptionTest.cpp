/*
 * Checks the texts shown for an operation: its title, its icon name and a description built from
 * the keys of its record. Most cases go through describe, which keeps only the description, while
 * title and icon are compared with the operation table. The final operation is special, since its
 * text also depends on the initial operation passed alongside it. Records are built with only the
 * keys that matter to a case, so the expected texts also pin down what an absent key means. The
 * status line texts are checked at the end.
 */
#include "editor/OperationDescription.h"

#include <gtest/gtest.h>

#include "support/RecordBuilders.h"
#include "editor/OperationStatusTexts.h"
#include "model/OperationCode.h"

namespace quarlo {
namespace {

using K = RecordKey;
using testing::record;

// One row of a table: the record to describe and the exact text wanted. The id serves only to name
// the row in a failure message.
struct DescriptionCase {
  const char* id;
  OperationRecord operation;
  std::string expected;  // the description text
};

// The flag word 17 is 16 + 1, where 16 stands for splitting lines into columns and 1 for splitting
// the contents into lines.
const OperationRecord kSplitsLinesAndColumns = record(op::Initial, {{K::IntArg1, 17}});
// Without the 1, the final operation has no lines to join and must leave that phrase out.
const OperationRecord kSplitsColumnsOnly = record(op::Initial, {{K::IntArg1, 16}});

// Leaving out the initial operation means the final operation's text has no join phrases; other
// codes are described from their own record. The third argument is null throughout these tests.
std::string describe(const OperationRecord& r, const OperationRecord* initial = nullptr) {
  return descriptionForOperation(r, initial, nullptr).description;
}

// The cases also fix how each code treats a type it does not know, and the codes differ. Skip Line
// gives "Skip (Unknown)", an unknown trim side gives "(Unknown)" in its place, Replace Character
// falls back to its character list, and the replace and fill codes give an empty text. The
// case-sensitive note appears only where text is compared: Skip Line omits it for blank lines and
// line numbers even with flag 1 set, and trimming whitespace omits it as well. A regular
// expression trim names neither a side nor, for columns and cells, the place.
TEST(OperationDescription, DescribesEveryCaseOfEveryCode) {
  const DescriptionCase cases[] = {
      // Initial and Split: separators shown escaped; remove quotes adds nothing.
      {"initial-17", record(101, {{K::IntArg1, 17}, {K::IntArg2, 4}, {K::Arg1, "\n"}, {K::Arg2, "\t"}}),
       "Decode as UTF-8; Split contents into lines by \"\\n\"; Split lines Into columns by \"\\t\""},
      {"initial-defaults", record(101), "Decode as UTF-8"},
      {"initial-49-cp1252", record(101, {{K::IntArg1, 49}, {K::IntArg2, 12}, {K::Arg1, "\r\n"}, {K::Arg2, ","}}),
       "Decode as Windows CP1252; Split contents into lines by \"\\r\\n\"; Split lines Into columns by \",\""},
      {"initial-columns-only", record(101, {{K::IntArg1, 16}, {K::IntArg2, 30}, {K::Arg2, "|"}}),
       "Decode as Mac Roman; Split lines Into columns by \"|\""},
      {"initial-unknown-encoding", record(101, {{K::IntArg2, 5}}), "Decode as (Unknown)"},
      {"split", record(102, {{K::IntArg1, 17}, {K::Arg1, "\n"}, {K::Arg2, ","}}),
       "Split contents into lines by \"\\n\"; Split lines Into columns by \",\""},
      {"split-none", record(102), ""},
      // Replace Character: the character list is shown as typed.
      {"replace-char-list", record(150, {{K::Arg1, "a\\tb"}, {K::Arg2, "-"}}), "Characters \"a\\tb\" with \"-\""},
      {"replace-char-control", record(150, {{K::IntArg2, 1}, {K::Arg2, " "}}), "ASCII Control Character with \" \""},
      {"replace-char-uncommon", record(150, {{K::IntArg2, 2}}), "Uncommon Character with \"\""},
      {"replace-char-other-kind", record(150, {{K::IntArg2, 7}, {K::Arg1, "x"}}), "Characters \"x\" with \"\""},
      // Skip Line: no text and no case for blank lines and line numbers.
      {"skip-blank-flag", record(201, {{K::IntArg1, 1}, {K::Arg1, "ignored"}}), "Skip If Blank"},
      {"skip-contains-cs", record(201, {{K::IntArg1, 1}, {K::IntArg2, 1}, {K::Arg1, "x"}}),
       "Skip If Contains \"x\"; Case-sensitive"},
      {"skip-line-numbers-flag", record(201, {{K::IntArg1, 1}, {K::IntArg2, 2}, {K::Arg1, "1, 3 - 5"}}),
       "Skip Line Numbers \"1, 3 - 5\""},
      {"skip-starts", record(201, {{K::IntArg2, 3}, {K::Arg1, "#"}}), "Skip If Starts With \"#\""},
      {"skip-ends-cs", record(201, {{K::IntArg1, 3}, {K::IntArg2, 4}, {K::Arg1, ";"}}),
       "Skip If Ends With \";\"; Case-sensitive"},
      {"skip-regex", record(201, {{K::IntArg2, 5}, {K::Arg1, "^a"}}), "Skip If Matches Regular Expression \"^a\""},
      {"skip-unknown", record(201, {{K::IntArg1, 1}, {K::IntArg2, 9}, {K::Arg1, "x"}}), "Skip (Unknown)"},
      // Trim Line.
      {"trim-line-string", record(202, {{K::Arg1, "ab"}}), "String \"ab\" From Both Sides"},
      {"trim-line-chars-cs", record(202, {{K::IntArg1, 1}, {K::IntArg2, 1}, {K::IntArg3, 2}, {K::Arg1, "xy"}}),
       "Characters \"xy\" From End; Case-sensitive"},
      {"trim-line-whitespace", record(202, {{K::IntArg1, 1}, {K::IntArg2, 2}, {K::IntArg3, 1}}),
       "Whitespace From Start"},
      {"trim-line-regex-cs", record(202, {{K::IntArg1, 1}, {K::IntArg2, 3}, {K::IntArg3, 2}, {K::Arg1, "\\s+"}}),
       "Regular Expression \"\\s+\"; Case-sensitive"},
      {"trim-line-unknown-side", record(202, {{K::IntArg3, 8}, {K::Arg1, "a"}}), "String \"a\" (Unknown)"},
      // Replace Line.
      {"replace-line", record(203, {{K::Arg1, "a"}, {K::Arg2, "b"}}), "String \"a\" with \"b\""},
      {"replace-line-regex-cs", record(203, {{K::IntArg1, 1}, {K::IntArg2, 1}, {K::Arg1, "(a)"}, {K::Arg2, "$1"}}),
       "Regular Expression \"(a)\" with \"$1\"; Case-sensitive"},
      {"replace-line-other", record(203, {{K::IntArg1, 1}, {K::IntArg2, 2}, {K::Arg1, "a"}}), ""},
      // Join Lines: the separator as stored, not escaped.
      {"join-lines", record(251, {{K::IntArg1, 3}, {K::Arg1, "\t"}}), "Number of lines to join: 3; Separated by \"\t\""},
      {"join-lines-defaults", record(251), "Number of lines to join: 0; Separated by \"\""},
      // Trim Column and the grid's Trim.
      {"trim-column", record(301, {{K::IntArg1, 1}, {K::Arg1, "1 - 3"}, {K::Arg2, "x"}}),
       "String \"x\" From Both Sides in columns \"1 - 3\"; Case-sensitive"},
      {"trim-column-whitespace", record(301, {{K::IntArg2, 2}, {K::IntArg3, 2}, {K::Arg1, "2"}}),
       "Whitespace From End in columns \"2\""},
      {"trim-column-regex", record(301, {{K::IntArg2, 3}, {K::Arg1, "2"}, {K::Arg2, "^0+"}}),
       "Regular Expression \"^0+\""},
      {"trim-cells", record(311, {{K::IntArg2, 1}, {K::IntArg3, 1}, {K::Arg1, "A1"}, {K::Arg2, "."}}),
       "Characters \".\" From Start in \"A1\""},
      {"trim-cells-whitespace", record(311, {{K::IntArg2, 2}, {K::Arg1, "R2"}}), "Whitespace From Both Sides in \"R2\""},
      // Replace Column and Replace Cells.
      {"replace-column", record(302, {{K::IntArg1, 1}, {K::Arg1, "4"}, {K::Arg2, "a"}, {K::Arg3, "b"}}),
       "String \"a\" with \"b\" in columns \"4\"; Case-sensitive"},
      {"replace-cells-regex", record(312, {{K::IntArg2, 1}, {K::Arg1, "C3"}, {K::Arg2, "a+"}, {K::Arg3, ""}}),
       "Regular Expression \"a+\" with \"\" in \"C3\""},
      {"replace-column-other", record(302, {{K::IntArg2, 4}}), ""},
      // Reformat Column.
      {"reformat-defaults", record(303, {{K::Arg1, "1"}}), "Reformat as Date with format \"8/16/18\" in columns \"1\""},
      {"reformat-time", record(303, {{K::IntArg2, 2}, {K::IntArg3, 3}, {K::Arg1, "2"}}),
       "Reformat as Time with format \"8:13:01 PM EDT\" in columns \"2\""},
      {"reformat-date-time", record(303, {{K::IntArg2, 3}, {K::IntArg3, 4}, {K::IntArg4, 5}, {K::Arg1, "2"}}),
       "Reformat as Date Time with format \"2018-08-16 20:13:01\" in columns \"2\""},
      {"reformat-integer-replacement", record(303, {{K::IntArg1, 1}, {K::IntArg2, 4}, {K::Arg1, "3"}, {K::Arg2, "?"}}),
       "Reformat as Integer in columns \"3\"; Use \"?\" if cannot be reformatted"},
      {"reformat-number-text-digits", record(303, {{K::IntArg2, 5}, {K::Arg5, "2"}, {K::Arg1, "5"}}),
       "Reformat as Number with \"2\" digits after decimal point in columns \"5\""},
      {"reformat-number-no-digits", record(303, {{K::IntArg2, 5}, {K::Arg1, "5"}}),
       "Reformat as Number with \"0\" digits after decimal point in columns \"5\""},
      {"reformat-unknown-kind", record(303, {{K::IntArg1, 1}, {K::IntArg2, 9}, {K::Arg2, "-"}}),
       "Use \"-\" if cannot be reformatted"},
      {"reformat-date-bad-format", record(303, {{K::IntArg3, 6}}), "Reformat as Date with format \"(Unknown)\" in columns \"\""},
      // Fill Cells.
      {"fill-string", record(314, {{K::Arg1, "x"}, {K::Arg2, "A1"}}), "String with \"x\" in \"A1\""},
      {"fill-sequence", record(314, {{K::IntArg1, 1}, {K::Arg1, "1"}, {K::Arg2, "C"}}), "Sequence with \"1\" in \"C\""},
      {"fill-other", record(314, {{K::IntArg1, 2}}), ""},
      // Number of columns: an absent number reads -1.
      {"set-initial-columns", record(351, {{K::IntArg1, 4}, {K::Arg1, "-"}}),
       "Number of columns: 4; Text for added columns \"-\""},
      {"set-final-columns-defaults", record(361), "Number of columns: -1; Text for added columns \"\""},
      // Rearrange and Join Columns.
      {"rearrange", record(352, {{K::Arg1, "3, 1, 2"}}), "3, 1, 2"},
      {"join-columns", record(353, {{K::Arg1, "1 + 2, 3, 4 + 5"}, {K::Arg2, "-"}}), "1 + 2,  4 + 5; Separated by \"-\""},
      {"join-columns-none", record(353, {{K::Arg1, "1, 2, 3"}}), "(None); Separated by \"\""},
      {"join-columns-empty", record(353), "(None); Separated by \"\""},
      // Grid operations.
      {"edit-cell", record(401, {{K::IntArg1, 0}, {K::IntArg2, 2}, {K::Arg1, "v"}}), "Set value at line 1 column 3 to \"v\""},
      {"edit-cell-defaults", record(401), "Set value at line 0 column 0 to \"\""},
      {"delete-column-left", record(402, {{K::Arg1, "1"}}), ""},
      {"delete-lines", record(406, {{K::Arg1, "1 - 2"}}), "Lines 1 - 2"},
      {"delete-columns", record(407, {{K::Arg1, "3"}}), "Columns 3"},
      {"move-column-right", record(413, {{K::Arg1, "2"}}), "Columns 2"},
      {"move-line-up", record(414, {{K::Arg1, "4"}}), "Lines 4"},
      {"merge-left", record(419, {{K::Arg1, "x"}, {K::Arg2, "1, 2"}}), "Columns 1, 2"},
      {"merge-down", record(422, {{K::Arg2, "5"}}), "Lines 5"},
      {"flip-diagonal", record(418), ""},
      {"grid-join", record(902, {{K::Arg1, "\n"}, {K::Arg2, "\t"}}), "Join columns with \"\\t\"; Join lines with \"\\n\""},
      {"undo", record(999), ""},
  };
  // EXPECT_EQ lets the loop go on after a mismatch, so one run reports every row that fails.
  for (const DescriptionCase& c : cases) {
    EXPECT_EQ(describe(c.operation), c.expected) << c.id;
  }
}

// The final operation joins only what the initial operation passed in split.
TEST(OperationDescription, FinalFollowsTheInitialOperationsSplits) {
  // The record's own flag word 3 is 2 + 1 and lacks the 16, yet columns are joined in the first
  // two cases. That shows the decision rests on the initial operation's flags and not on these.
  const OperationRecord full = record(901, {{K::IntArg1, 3}, {K::IntArg2, 12}, {K::Arg1, "\r\n"}, {K::Arg2, "\t"},
                                            {K::Arg4, "a.csv"}});
  struct Case {
    const char* id;
    // Points at the constants above, which outlive the table; null stands for a selection of
    // several files, where no single initial operation applies.
    const OperationRecord* initial;
    std::string expected;
  };
  // The phrases keep a fixed order: columns, lines, encoding, then the file. Without an initial
  // operation both join phrases drop out, although the separators are still stored in the record.
  const Case cases[] = {
      {"lines-and-columns", &kSplitsLinesAndColumns,
       "Join columns with \"\\t\"; Join lines with \"\\r\\n\"; Encode as Windows CP1252; Write to \"a.csv\""},
      {"columns-only", &kSplitsColumnsOnly, "Join columns with \"\\t\"; Encode as Windows CP1252; Write to \"a.csv\""},
      {"several-files", nullptr, "Encode as Windows CP1252; Write to \"a.csv\""},
  };
  for (const Case& c : cases) EXPECT_EQ(describe(full, c.initial), c.expected) << c.id;
}

TEST(OperationDescription, FinalNamesItsOutputFile) {
  // An empty file name counts as a missing one, and both give "output.txt". A folder is put in
  // front with a slash, so "/tmp/out" and "a.csv" become "/tmp/out/a.csv". Write mode 3 reads
  // "Append to"; an absent mode and mode 1 both read "Write to". An absent encoding reads as
  // UTF-8.
  const DescriptionCase cases[] = {
      {"no-name-overwrite", record(901), "Encode as UTF-8; Write to \"output.txt\""},
      {"empty-name", record(901, {{K::Arg4, ""}, {K::IntArg3, 1}}), "Encode as UTF-8; Write to \"output.txt\""},
      {"append-in-folder", record(901, {{K::IntArg3, 3}, {K::Arg3, "/tmp/out"}, {K::Arg4, "a.csv"}}),
       "Encode as UTF-8; Append to \"/tmp/out/a.csv\""},
      {"folder-default-name", record(901, {{K::IntArg2, 1}, {K::Arg3, "/o"}}), "Encode as ASCII; Write to \"/o/output.txt\""},
  };
  for (const DescriptionCase& c : cases) EXPECT_EQ(describe(c.operation), c.expected) << c.id;
}

TEST(OperationDescription, TitlesAndIconsComeFromTheCodeTable) {
  // Walking the table means a newly added code is covered without a change here. Each record holds
  // only its code, so describing it must also work when every key is absent.
  for (const OperationInfo& info : operationTable()) {
    const OperationDescription d = descriptionForOperation(OperationRecord(info.code), nullptr, nullptr);
    EXPECT_EQ(d.title, info.title) << info.code;
    EXPECT_EQ(d.iconName, info.iconName) << info.code;
  }
  // The loop would agree with a wrong entry if the description took it from the same table, so one
  // operation is also compared with literal texts.
  const OperationDescription skip = descriptionForOperation(record(201, {{K::IntArg2, 1}}), nullptr, nullptr);
  // The extra parentheses are needed because the preprocessor would otherwise split the macro's
  // arguments at the commas inside the braces.
  EXPECT_EQ(skip, (OperationDescription{"Skip Line", "dance-steps", "Skip If Contains \"\""}));
}

TEST(OperationDescription, UnknownCodesGiveThreeEmptyTexts) {
  // The values lie below, between and just under known codes; 998, for one, sits next to 999, the
  // undo code. Arg1 is filled in to show that no stored text reaches the description when the code
  // is unknown.
  for (std::int64_t code : {0, 100, 500, 998, -1}) {
    EXPECT_EQ(descriptionForOperation(record(code, {{K::Arg1, "x"}}), nullptr, nullptr), OperationDescription{})
        << code;
  }
  // A default record, which was never given a code, has to behave like an unknown one.
  EXPECT_EQ(descriptionForOperation(OperationRecord(), nullptr, nullptr), OperationDescription{});
}

TEST(OperationStatusTexts, NameTheOperationByItsTitle) {
  // The last argument chooses between "added" and "updated". The count is inserted as it is and
  // "(s)" stays for a count of 1, so no plural form has to be chosen.
  EXPECT_EQ(operationStatusText(op::SkipLine, 1, true), "Skip Line operation added for 1 input file(s).");
  EXPECT_EQ(operationStatusText(op::Final, 3, false), "Final operation updated for 3 input file(s).");
  // The first number counts the operations and the second the input files; swapping them would
  // still compile, so the test uses different values.
  EXPECT_EQ(operationsDeletedStatusText(2, 1), "2 operation(s) deleted for 1 input file(s).");
  EXPECT_EQ(operationPerformedStatusText(op::Split), "Split operation performed.");
  // The title "Undo Last" is used unchanged, so the sentence follows the operation table even
  // where it reads oddly.
  EXPECT_EQ(operationPerformedStatusText(op::UndoLast), "Undo Last operation performed.");
}

}  // namespace
}  // namespace quarlo
