// Reformat Column on field values: the five kinds with their arguments, trimming and empty
// values, the warnings with their line numbers, the replacement text, and the remembered
// results of repeated values and of distinct ones.
#include "engine/ValueReformatter.h"

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DateTestSupport.h"
#include "support/RecordBuilders.h"

namespace quarlo {
namespace {

using K = RecordKey;
using test::environment;

OperationRecord reformatRecord(std::int64_t kind, std::int64_t format, std::int64_t timeFormat = 1) {
  return testing::record(303, {{K::IntArg2, kind}, {K::IntArg3, format}, {K::IntArg4, timeFormat}});
}

OperationRecord numberRecord(RecordValue digits) {
  OperationRecord r = testing::record(303, {{K::IntArg2, 5}});
  r.set(K::Arg5, std::move(digits));
  return r;
}

OperationRecord withReplacement(OperationRecord r, std::int64_t flags, const char* replacement) {
  r.set(K::IntArg1, flags);
  r.set(K::Arg2, replacement);
  return r;
}

struct Case {
  const char* name;
  OperationRecord operation;
  std::string value;
  std::string expected;
  std::string warning;  // empty: none expected
};

const std::string nb = "\u202F";

const Case kCases[] = {
    // Dates.
    {"date f4 from ISO", reformatRecord(1, 4), "2018-8-16", "2018-08-16", ""},
    {"date f4 from d-MMM-yyyy", reformatRecord(1, 4), "16-Aug-2018", "2018-08-16", ""},
    {"date f5 summer offset", reformatRecord(1, 5), "2018-08-16", "2018-08-16 -0400", ""},
    {"date f5 winter offset", reformatRecord(1, 5), "2018-01-16", "2018-01-16 -0500", ""},
    {"date f2 from short style", reformatRecord(1, 2), "8/16/18", "Aug 16, 2018", ""},
    {"date without format arguments", testing::record(303, {}), "2018-08-16", "8/16/18", ""},
    {"date trimmed of blanks and breaks", reformatRecord(1, 4), " \t2018-8-16\r\n", "2018-08-16", ""},
    {"date trimmed of other separators", reformatRecord(1, 4), "\u00A02018-8-16\u2028", "2018-08-16", ""},
    {"unreadable date stays", reformatRecord(1, 4), "tomorrow", "tomorrow",
     "Could not convert \"tomorrow\" into a date on line 12"},
    {"warning names the trimmed value, field keeps its blanks", reformatRecord(1, 4), " tomorrow ", " tomorrow ",
     "Could not convert \"tomorrow\" into a date on line 12"},
    {"unreadable date replaced", withReplacement(reformatRecord(1, 4), 1, "n/a"), "tomorrow", "n/a",
     "Could not convert \"tomorrow\" into a date on line 12"},
    {"flag tested by mask", withReplacement(reformatRecord(1, 4), 3, "n/a"), "2018-02-30", "n/a",
     "Could not convert \"2018-02-30\" into a date on line 12"},
    {"other flag bits do not replace", withReplacement(reformatRecord(1, 4), 2, "n/a"), "x", "x",
     "Could not convert \"x\" into a date on line 12"},
    // Empty values stay as they are, without a warning, even with a replacement text.
    {"empty date", withReplacement(reformatRecord(1, 4), 1, "n/a"), "", "", ""},
    {"blank time", withReplacement(reformatRecord(2, 4), 1, "n/a"), "  \t", "  \t", ""},
    {"line break date time", reformatRecord(3, 4, 5), "\n", "\n", ""},
    // Times.
    {"time f4 from 12-hour", reformatRecord(2, 4), "8:13 PM", "20:13", ""},
    {"time f4 from 24-hour", reformatRecord(2, 4), "20:13", "20:13", ""},
    {"time f7 on the default day", reformatRecord(2, 7), "20:13", "20:13:00 -0500", ""},
    {"time f1", reformatRecord(2, 1), "20:13:01", "8:13" + nb + "PM", ""},
    {"unreadable time", withReplacement(reformatRecord(2, 4), 1, "--"), "25:00", "--",
     "Could not convert \"25:00\" into a time on line 12"},
    // Date-times.
    {"date time f4/f5", reformatRecord(3, 4, 5), "2018-08-16 8:13 pm", "2018-08-16 20:13:00", ""},
    {"date time f1/f1", reformatRecord(3, 1, 1), "2018-8-16 20:13", "8/16/18, 8:13" + nb + "PM", ""},
    {"date time pattern and style", reformatRecord(3, 4, 1), "8/16/18 20:13", "2018-08-16 8:13" + nb + "PM", ""},
    {"unreadable date time", reformatRecord(3, 4, 5), "2018-08-16", "2018-08-16",
     "Could not convert \"2018-08-16\" into a date time on line 12"},
    // Integers: not trimmed, never failing.
    {"integer cuts the fraction", reformatRecord(4, 1), "12.7", "12", ""},
    {"integer stops at text", reformatRecord(4, 1), "-5 apples", "-5", ""},
    {"integer of text", reformatRecord(4, 1), "abc", "0", ""},
    {"integer skips leading blanks", reformatRecord(4, 1), "  +42", "42", ""},
    {"integer of empty", reformatRecord(4, 1), "", "0", ""},
    {"integer saturates", reformatRecord(4, 1), "99999999999999999999", "9223372036854775807", ""},
    // Numbers: single precision, Arg5 digits.
    {"number rounds to two digits", numberRecord(std::int64_t{2}), "3.14159", "3.14", ""},
    {"number of text", numberRecord(std::int64_t{2}), "abc", "0.00", ""},
    {"number digits as text", numberRecord(std::string("2")), "3.14159", "3.14", ""},
    {"negative digits count as none", numberRecord(std::int64_t{-3}), "3.7", "4", ""},
    {"number without digits argument", numberRecord(std::string("")), "2.5", "2", ""},
    {"number holds single precision", numberRecord(std::int64_t{0}), "16777217", "16777216", ""},
    {"number shows the float's digits", numberRecord(std::int64_t{10}), "0.1", "0.1000000015", ""},
    {"number rounds the float, not the text", numberRecord(std::int64_t{2}), "-1.005", "-1.00", ""},
    {"number with exponent", numberRecord(std::int64_t{1}), "1.5e3", "1500.0", ""},
    {"number starting with a point", numberRecord(std::int64_t{2}), " .5kg", "0.50", ""},
    {"number with sign and incomplete exponent", numberRecord(std::int64_t{2}), "+2e", "2.00", ""},
    {"number beyond single precision", numberRecord(std::int64_t{2}), "-1e39", "-inf", ""},
    {"number below single precision", numberRecord(std::int64_t{2}), "1e-60", "0.00", ""},
    {"number too large without exponent", numberRecord(std::int64_t{0}), std::string(50, '9'), "inf", ""},
    {"number too small without exponent", numberRecord(std::int64_t{2}), "0." + std::string(60, '0') + "1", "0.00", ""},
    {"subnormal number", numberRecord(std::int64_t{50}), "1e-45",
     "0.00000000000000000000000000000000000000000000140130", ""},
    // Any other kind leaves the value alone.
    {"unknown kind", reformatRecord(6, 1), " 2018-8-16 ", " 2018-8-16 ", ""},
    {"kind zero", reformatRecord(0, 1), "12.7", "12.7", ""},
};

TEST(ValueReformatter, ReformatsEachKind) {
  ValueReformatter reformatter(environment("en_US"));
  for (const Case& c : kCases) {
    std::optional<std::string> warning;
    EXPECT_EQ(reformatter.reformat(c.value, c.operation, 12, warning), c.expected) << c.name;
    EXPECT_EQ(warning.value_or(""), c.warning) << c.name;
  }
}

TEST(ValueReformatter, ReadsAndWritesInItsLocale) {
  ValueReformatter reformatter(environment("de_DE"));
  struct Row {
    OperationRecord operation;
    const char* value;
    const char* expected;
  };
  const Row rows[] = {
      {reformatRecord(1, 4), "16.08.18", "2018-08-16"},
      {reformatRecord(1, 3), "2018-8-16", "16. August 2018"},
      {reformatRecord(3, 1, 1), "16.08.2018 20:13", "16.08.18, 20:13"},
      {reformatRecord(2, 3), "20:13", "20:13:00 GMT-5"},
      {numberRecord(std::int64_t{2}), "3.14159", "3.14"},  // the point, whatever the locale
  };
  for (const Row& row : rows) {
    std::optional<std::string> warning;
    EXPECT_EQ(reformatter.reformat(row.value, row.operation, 1, warning), row.expected) << row.value;
    EXPECT_FALSE(warning) << row.value;
  }
}

// Repeated values are answered from what was already written; the answer must still
// depend on the output format, and every unreadable occurrence must still be reported.
TEST(ValueReformatter, RepeatedValuesKeepTheirFormatAndTheirWarnings) {
  ValueReformatter reformatter(environment("en_US"));
  struct Step {
    OperationRecord operation;
    const char* value;
    std::int64_t line;
    const char* expected;
    const char* warning;
  };
  const Step steps[] = {
      {reformatRecord(1, 4), "8/16/18", 1, "2018-08-16", ""},
      {reformatRecord(1, 2), "8/16/18", 2, "Aug 16, 2018", ""},
      {reformatRecord(1, 4), "8/16/18", 3, "2018-08-16", ""},
      {reformatRecord(3, 4, 4), "8/16/18 20:13", 4, "2018-08-16 20:13", ""},
      {reformatRecord(3, 4, 5), "8/16/18 20:13", 5, "2018-08-16 20:13:00", ""},
      {reformatRecord(1, 4), "soon", 6, "soon", "Could not convert \"soon\" into a date on line 6"},
      {reformatRecord(1, 4), "soon", 7, "soon", "Could not convert \"soon\" into a date on line 7"},
      {withReplacement(reformatRecord(1, 4), 1, "?"), "soon", 8, "?",
       "Could not convert \"soon\" into a date on line 8"},
      {reformatRecord(2, 4), "soon", 9, "soon", "Could not convert \"soon\" into a time on line 9"},
      {reformatRecord(1, 2), "2018-02-30", 10, "2018-02-30", "Could not convert \"2018-02-30\" into a date on line 10"},
      {reformatRecord(1, 2), "2018-02-30", 11, "2018-02-30", "Could not convert \"2018-02-30\" into a date on line 11"},
      {reformatRecord(1, 2), "2018-02-28", 12, "Feb 28, 2018", ""},
      {reformatRecord(1, 4), "2018-02-28", 13, "2018-02-28", ""},
      {reformatRecord(1, 2), "2018-02-28", 14, "Feb 28, 2018", ""},
  };
  for (const Step& step : steps) {
    std::optional<std::string> warning;
    EXPECT_EQ(reformatter.reformat(step.value, step.operation, step.line, warning), step.expected) << step.line;
    EXPECT_EQ(warning.value_or(""), step.warning) << step.line;
  }
}

// Thousands of distinct values, asked for twice: the table that remembers them grows several
// times, and keeps short results beside their text and long ones elsewhere; ISO dates are
// remembered by their day, their long results in the table. Every answer must still be the
// value's own.
TEST(ValueReformatter, ManyDistinctValuesAreEachAnsweredWithTheirOwn) {
  ValueReformatter reformatter(environment("en_US"));
  const char* const months[] = {"January", "February", "March",     "April",   "May",      "June",
                                "July",    "August",   "September", "October", "November", "December"};
  struct Value {
    std::string text, iso, written;
  };
  std::vector<Value> values;
  for (int year = 1990; year < 2000; ++year) {
    for (int month = 1; month <= 12; ++month) {
      for (int day = 1; day <= 28; ++day) {
        char iso[16];
        std::snprintf(iso, sizeof iso, "%04d-%02d-%02d", year, month, day);
        values.push_back({std::to_string(year) + "-" + std::to_string(month) + "-" + std::to_string(day), iso,
                          std::string(months[month - 1]) + " " + std::to_string(day) + ", " + std::to_string(year)});
      }
    }
  }
  for (int round = 0; round < 2; ++round) {
    for (const Value& value : values) {
      std::optional<std::string> warning;
      ASSERT_EQ(reformatter.reformat(value.text, reformatRecord(1, 4), 1, warning), value.iso) << value.text;
      ASSERT_EQ(reformatter.reformat(value.text, reformatRecord(1, 3), 1, warning), value.written) << value.text;
      ASSERT_EQ(reformatter.reformat(value.iso, reformatRecord(1, 4), 1, warning), value.iso) << value.iso;
      ASSERT_EQ(reformatter.reformat(value.iso, reformatRecord(1, 3), 1, warning), value.written) << value.iso;
      ASSERT_FALSE(warning);
    }
  }
}

// A column of time stamps, each distinct, is long enough for a writer to give up remembering
// what it wrote, and is then asked for again, by the same reformatter and by another one of
// the run: every answer, remembered or read anew, must be the value's own, and every
// unreadable value warned of each time.
TEST(ValueReformatter, DistinctTimeStampsAreAnsweredAlikeWhetherRememberedOrNot) {
  SharedDateValues shared;
  ValueReformatter first(environment("en_US"), &shared);
  ValueReformatter second(environment("en_US"), &shared);
  const OperationRecord dateTimes = reformatRecord(3, 4, 4);  // to the minute
  constexpr int kValues = 30'000;
  const auto stampOf = [](int i, const char* form) {
    char text[32];
    std::snprintf(text, sizeof text, form, i / 3600, i / 60 % 60, i % 60);
    return std::string(text);
  };
  for (ValueReformatter* reformatter : {&first, &first, &second}) {
    for (int i = 0; i < kValues; ++i) {
      std::optional<std::string> warning;
      if (i % 1000 == 999) {
        const std::string unreadable = "soon " + std::to_string(i);
        ASSERT_EQ(reformatter->reformat(unreadable, dateTimes, i, warning), unreadable);
        ASSERT_EQ(warning.value_or(""), "Could not convert \"" + unreadable + "\" into a date time on line " +
                                            std::to_string(i));
        continue;
      }
      ASSERT_EQ(reformatter->reformat(stampOf(i, "2021-05-18 %02d:%02d:%02d"), dateTimes, i, warning),
                stampOf(i, "2021-05-18 %02d:%02d"))
          << i;
      ASSERT_FALSE(warning) << i;
    }
  }
}

// Reformatters of one run share what they wrote, so that a value is read once for all the
// threads. They share one environment in a run; here they do not, so that the result each
// gets shows whose reading it is.
TEST(ValueReformatter, ReformattersOfOneRunShareWhatTheyWrote) {
  SharedDateValues shared;
  ValueReformatter english(environment("en_US"), &shared);
  ValueReformatter german(environment("de_DE"), &shared);
  ValueReformatter alone(environment("de_DE"));
  struct Row {
    const char* value;
    const char* written;      // by the first to read it, for both
    const char* writtenAlone;
    const char* warning;
  };
  const Row rows[] = {
      {"2018-8-16", "August 16, 2018", "16. August 2018", ""},
      {"2018-08-16", "August 16, 2018", "16. August 2018", ""},  // an ISO date, kept by its day
      {" 2018-08-16 ", "August 16, 2018", "16. August 2018", ""},
      {"soon", "soon", "soon", "Could not convert \"soon\" into a date on line 3"},
  };
  for (const Row& row : rows) {
    for (ValueReformatter* reformatter : {&english, &german}) {
      std::optional<std::string> warning;
      EXPECT_EQ(reformatter->reformat(row.value, reformatRecord(1, 3), 3, warning), row.written) << row.value;
      EXPECT_EQ(warning.value_or(""), row.warning) << row.value;
    }
    std::optional<std::string> warning;
    EXPECT_EQ(alone.reformat(row.value, reformatRecord(1, 3), 3, warning), row.writtenAlone) << row.value;
  }
}

// The inline lookup answers an ISO date already written in the request's form, and leaves
// everything else to reformatInto().
TEST(ValueReformatter, RemembersWrittenIsoDatesForTheInlineLookup) {
  ValueReformatter reformatter(environment("en_US"));
  const ReformatRequest shortDates(reformatRecord(1, 1));
  const ReformatRequest longDates(reformatRecord(1, 3));
  EXPECT_FALSE(reformatter.rememberedDate("2016-04-15", shortDates));
  std::string out;
  std::optional<std::string> warning;
  for (const char* value : {"2016-04-15", "2016-02-30", "4/16/16"}) {
    reformatter.reformatInto(out, value, shortDates, 1, warning);
  }
  EXPECT_EQ(reformatter.rememberedDate("2016-04-15", shortDates), "4/15/16");
  EXPECT_FALSE(reformatter.rememberedDate("2016-04-15", longDates));  // not written in that form
  EXPECT_FALSE(reformatter.rememberedDate(" 2016-04-15", shortDates));  // to be trimmed first
  EXPECT_FALSE(reformatter.rememberedDate("2016-02-30", shortDates));  // unreadable: warned of each time
  EXPECT_FALSE(reformatter.rememberedDate("4/16/16", shortDates));     // no ISO date
  EXPECT_FALSE(reformatter.rememberedDate("2016-04-15", ReformatRequest(reformatRecord(2, 1))));
}

}  // namespace
}  // namespace quarlo
