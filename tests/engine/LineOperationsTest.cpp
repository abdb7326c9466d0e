/*
 * Runs small pipelines of skip, trim and replace records over sample lines and compares what is
 * left of each line. Helper functions build the records, a table of named cases supplies
 * pipelines, inputs and results, and one parameterized test feeds every case through
 * LineOperations. A separate test covers the function that measures a run of set characters at one
 * end of a text.
 */
#include "engine/LineOperations.h"

#include <optional>

#include <gtest/gtest.h>

#include "support/RecordBuilders.h"

namespace quarlo {
namespace {

using K = RecordKey;
using testing::record;

// The lines of a case pass through the same operations object in order, so position matters for
// operations that select by line number. Both vectors must have the same length.
struct LineCase {
  const char* name;
  std::vector<OperationRecord> operations;
  std::vector<std::string> lines;                        // read in order, line numbers from 1
  std::vector<std::optional<std::string>> expected;      // nullopt: skipped
};

// Types used in the table: 0 empty line, 1 contains, 2 line numbers, 3 starts with, 4 ends with, 5
// regular expression. Flag 1 makes the comparison case-sensitive.
OperationRecord skip(std::int64_t type, std::string arg, std::int64_t flags = 0) {
  return record(op::SkipLine, {{K::IntArg1, flags}, {K::IntArg2, type}, {K::Arg1, std::move(arg)}});
}
// For what, 0 is a string, 1 a set of characters, 2 whitespace and 3 a regular expression; for
// where, 0 is both ends, 1 the start and 2 the end. A regular expression removes matches
// everywhere, whatever where says.
OperationRecord trim(std::int64_t what, std::int64_t where, std::string arg, std::int64_t flags = 0) {
  return record(op::TrimLine, {{K::IntArg1, flags}, {K::IntArg2, what}, {K::IntArg3, where},
                {K::Arg1, std::move(arg)}});
}
// Type 0 replaces literal text, so "$1" is inserted as it stands; type 1 is a regular expression
// whose replacement may refer to groups.
OperationRecord replace(std::int64_t type, std::string what, std::string with, std::int64_t flags = 0) {
  return record(op::ReplaceLine, {{K::IntArg1, flags}, {K::IntArg2, type},
                {K::Arg1, std::move(what)}, {K::Arg2, std::move(with)}});
}

const std::nullopt_t skipped = std::nullopt;

class LineOperationsTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineOperationsTest, GivesTheExpectedLines) {
  const LineCase& c = GetParam();
  LineOperations operations(testing::pipeline(c.operations));
  // Stops the test on a mismatch, since the loop indexes expected by the position in lines.
  ASSERT_EQ(c.lines.size(), c.expected.size());
  for (std::size_t i = 0; i < c.lines.size(); ++i) {
    // apply edits the string in place, so it gets a copy; the parameter is const. When it returns
    // false the string is ignored and only the skip is compared.
    std::string line = c.lines[i];
    const bool kept = operations.apply(line, static_cast<std::int64_t>(i + 1));
    EXPECT_EQ(kept ? std::optional<std::string>(line) : std::nullopt, c.expected[i]) << "line " << i + 1;
  }
}

// Order decides several results. Three spaces pass the blank check, which wants an empty line, and
// are then trimmed to an empty line that is kept; with the trim first, the line is skipped. In
// skipped_line_ends_processing, "a" passes the skip and becomes "x" without being checked again.
// String trimming takes one occurrence per side, so "ababXab" gives "abX". An invalid pattern or a
// reference to a group that does not exist leaves the line as it was.
INSTANTIATE_TEST_SUITE_P(Operations, LineOperationsTest, ::testing::Values(
    // Skip Line
    LineCase{"skip_blank_keeps_blanks", {skip(0, "")}, {"", " ", "a"}, {skipped, " ", "a"}},
    LineCase{"skip_contains_ignores_case", {skip(1, "abc")}, {"xABCx", "ab"}, {skipped, "ab"}},
    LineCase{"skip_contains_case_sensitive", {skip(1, "abc", 1)}, {"xABCx", "abc"}, {"xABCx", skipped}},
    LineCase{"skip_empty_text_never_matches", {skip(1, ""), skip(3, ""), skip(4, "")}, {"a"}, {"a"}},
    LineCase{"skip_line_numbers", {skip(2, "1, 3")}, {"h", "a", "b", "c"}, {skipped, "a", skipped, "c"}},
    LineCase{"skip_line_numbers_open_end", {skip(2, "3 -")}, {"a", "b", "c", "d"}, {"a", "b", skipped, skipped}},
    LineCase{"skip_starts_with", {skip(3, "#")}, {"# note", "a#"}, {skipped, "a#"}},
    LineCase{"skip_starts_with_unicode_case", {skip(3, "éa")}, {"ÉAx", "xéa"}, {skipped, "xéa"}},
    LineCase{"skip_ends_with", {skip(4, "END")}, {"the end", "end of"}, {skipped, "end of"}},
    LineCase{"skip_regex_anywhere", {skip(5, "\\d{3}")}, {"ab123c", "ab12"}, {skipped, "ab12"}},
    LineCase{"skip_regex_ignores_case", {skip(5, "^total")}, {"TOTAL 5", "sub total"}, {skipped, "sub total"}},
    LineCase{"skip_invalid_regex_keeps", {skip(5, "(")}, {"(a"}, {"(a"}},
    LineCase{"skip_unknown_type_keeps", {skip(9, "a")}, {"a"}, {"a"}},
    LineCase{"skipped_line_ends_processing", {skip(1, "x"), replace(0, "a", "x")}, {"a", "x"}, {"x", skipped}},
    // Trim Line
    LineCase{"trim_string_once_each_side", {trim(0, 0, "ab")}, {"ababXab", "ab"}, {"abX", ""}},
    LineCase{"trim_string_ignores_case", {trim(0, 1, "ab")}, {"ABx"}, {"x"}},
    LineCase{"trim_characters_from_start", {trim(1, 1, "-_")}, {"--_-a-b-"}, {"a-b-"}},
    LineCase{"trim_characters_both_cases", {trim(1, 2, "x")}, {"axXx", "aXx"}, {"a", "a"}},
    LineCase{"trim_characters_case_sensitive", {trim(1, 2, "x", 1)}, {"aXx"}, {"aX"}},
    LineCase{"trim_whitespace_not_line_breaks", {trim(2, 0, "")}, {" \t\u00a0a b\u3000 ", "\va\v"}, {"a b", "\va\v"}},
    LineCase{"trim_regex_everywhere", {trim(3, 1, "\\d")}, {"a1b22"}, {"ab"}},
    LineCase{"trim_regex_invalid_unchanged", {trim(3, 0, "[")}, {"a["}, {"a["}},
    LineCase{"trim_whitespace_then_skip_blank", {trim(2, 0, ""), skip(0, "")}, {"   ", " a "}, {skipped, "a"}},
    LineCase{"skip_blank_before_trim_keeps", {skip(0, ""), trim(2, 0, "")}, {"   "}, {""}},
    // Replace Line
    LineCase{"replace_string_without_overlap", {replace(0, "aa", "b")}, {"aaa"}, {"ba"}},
    LineCase{"replace_string_ignores_case", {replace(0, "a.", "-")}, {"A.a.x"}, {"--x"}},
    LineCase{"replace_string_case_sensitive", {replace(0, "a", "-", 1)}, {"Aa"}, {"A-"}},
    LineCase{"replace_string_keeps_dollars", {replace(0, "x", "$1\\")}, {"x"}, {"$1\\"}},
    LineCase{"replace_regex_template", {replace(1, "(\\d+)-(\\d+)", "$2-$1")}, {"12-34"}, {"34-12"}},
    LineCase{"replace_regex_empty_find_unchanged", {replace(1, "", "x")}, {"ab"}, {"ab"}},
    LineCase{"replace_regex_bad_template_unchanged", {replace(1, "a", "$9")}, {"ab"}, {"ab"}},
    LineCase{"operations_run_in_order", {replace(0, "-", " "), trim(2, 0, "")}, {"-a-"}, {"a"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The result counts UTF-8 bytes, not characters, and the last argument picks the end of the text.
// In "ab€xa" the run from the start is 1 + 1 + 3 = 5 bytes; in "ab€xa€" the run at the end is
// "a€", 1 + 3 = 4. It is 0 when the first character is outside the set.
TEST(LongestRange, RemovesOnlyTheRunAtTheChosenEnd) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::UnicodeSet set(icu::UnicodeString(u"[ab€]"), status);
  ASSERT_TRUE(U_SUCCESS(status));
  EXPECT_EQ(longestRangeOfCharactersInSet(set, "ab€xa", false), 5u);
  EXPECT_EQ(longestRangeOfCharactersInSet(set, "ab€xa€", true), 4u);
  EXPECT_EQ(longestRangeOfCharactersInSet(set, "xab", false), 0u);
  EXPECT_EQ(longestRangeOfCharactersInSet(set, "aba", true), 3u);
}

}  // namespace
}  // namespace quarlo
