/*
 * Checks how a run's settings are derived from its list of pipeline records: defaults for a list
 * that is too short, separators switched by flag bits, line grouping and character rules. Each
 * test builds its records by hand, passes them to FileSettings::fromPipeline and compares the
 * resulting fields. The last one also calls characterReplacementRules directly, to show how the
 * separators change the outcome.
 */
#include "engine/FileSettings.h"

#include <gtest/gtest.h>

#include "support/RecordBuilders.h"

namespace quarlo {
namespace {

using K = RecordKey;
using testing::record;

// The lone record carries flags 49, which in the next test switch on line splitting and a quote.
// Both stay off here, so without a second record the first is not consulted either.
TEST(FileSettings, FewerThanTwoRecordsRunWithTheDefaults) {
  const FileSettings s = FileSettings::fromPipeline({record(op::Initial, {{K::IntArg1, 49}, {K::Arg1, "\n"}})});
  EXPECT_EQ(s.decodeEncoding, 4);
  EXPECT_FALSE(s.splitLines);
  EXPECT_EQ(s.lineSeparator, "");
  EXPECT_EQ(s.quote, "");
  EXPECT_EQ(s.writeMode, writeMode::Overwrite);
  EXPECT_EQ(s.outputFileName, "");
}

// The flags act as bits: 1 turns on the line separators, 16 the column separators and 32 the
// quote, so 49 = 32 + 16 + 1 gives all three. The same bits gate the output side: with flags 1 the
// final record still supplies ";", yet the output column separator stays empty.
TEST(FileSettings, SeparatorsFollowTheInitialFlags) {
  struct Case { std::int64_t flags; bool lines; std::string column, quote, outLine, outColumn; };
  for (const Case& c : {Case{16, false, ",", "", "", ";"}, Case{17, true, ",", "", "\r\n", ";"},
                        Case{49, true, ",", "\"", "\r\n", ";"}, Case{1, true, "", "", "\r\n", ""}}) {
    const FileSettings s = FileSettings::fromPipeline(
        {record(op::Initial, {{K::IntArg1, c.flags}, {K::Arg1, "\n"}, {K::Arg2, ","}}),
         record(op::Final, {{K::IntArg1, 3}, {K::IntArg3, 3}, {K::Arg1, "\r\n"}, {K::Arg2, ";"}, {K::Arg4, "o.txt"}})});
    SCOPED_TRACE(c.flags);
    EXPECT_EQ(s.splitLines, c.lines);
    EXPECT_EQ(s.lineSeparator, c.lines ? "\n" : "");
    EXPECT_EQ(s.columnSeparator, c.column);
    EXPECT_EQ(s.quote, c.quote);
    EXPECT_EQ(s.outputLineSeparator, c.outLine);
    EXPECT_EQ(s.outputColumnSeparator, c.outColumn);
    EXPECT_TRUE(s.addQuotes);
    EXPECT_TRUE(s.leadingSeparator);
    EXPECT_EQ(s.writeMode, writeMode::Append);
    EXPECT_EQ(s.outputFileName, "o.txt");
  }
}

// The first record's -3 is raised to 0 and its "+" becomes the joiner. The second record's 4 is
// not a fallback for the negative count.
TEST(FileSettings, OnlyTheFirstJoinLinesCountsAndNegativeIsZero) {
  auto s = FileSettings::fromPipeline(testing::pipeline(
      {record(op::JoinLines, {{K::IntArg1, -3}, {K::Arg1, "+"}}), record(op::JoinLines, {{K::IntArg1, 4}})}));
  EXPECT_EQ(s.linesPerGroup, 0);
  EXPECT_EQ(s.groupJoiner, "+");
}

// The text of a type 0 record is unescaped and gives one rule per character. Of tab, semicolon,
// carriage return, comma and é, the tab is the column separator and the carriage return is part of
// the line separator, so three rules remain. Types 1 and 2 are kept as numbers; type 7 gives no
// rule.
TEST(CharacterRules, SeparatorCharactersGetNoRuleAndClassesAreKept) {
  const std::vector<OperationRecord> pipeline = {
      record(op::Initial, {{K::IntArg1, 17}, {K::Arg1, "\r\n"}, {K::Arg2, "\t"}}),
      record(op::ReplaceCharacter, {{K::IntArg2, 0}, {K::Arg1, "\\t;\\r,é"}, {K::Arg2, " "}}),
      record(op::ReplaceCharacter, {{K::IntArg2, 1}, {K::Arg2, ""}}),
      record(op::ReplaceCharacter, {{K::IntArg2, 2}, {K::Arg2, "?"}}),
      record(op::ReplaceCharacter, {{K::IntArg2, 7}, {K::Arg1, "x"}}),
      record(op::Final, {}),
      record(op::ReplaceCharacter, {{K::IntArg2, 0}, {K::Arg1, "q"}, {K::Arg2, "Q"}}),  // wherever it stands
  };
  const FileSettings s = FileSettings::fromPipeline(pipeline);
  EXPECT_EQ(s.rules, (CharacterReplacementRules{{std::string(";"), " "}, {std::string(","), " "},
                                                {std::string("é"), " "}, {std::int64_t{1}, ""},
                                                {std::int64_t{2}, "?"}, {std::string("q"), "Q"}}));
  // With no separators passed in, the tab and the carriage return get rules too, at the positions
  // they have in the text.
  EXPECT_EQ(characterReplacementRules(pipeline, "", "", ""),
            (CharacterReplacementRules{{std::string("\t"), " "}, {std::string(";"), " "}, {std::string("\r"), " "},
                                       {std::string(","), " "}, {std::string("é"), " "}, {std::int64_t{1}, ""},
                                       {std::int64_t{2}, "?"}, {std::string("q"), "Q"}}));
}

}  // namespace
}  // namespace quarlo
