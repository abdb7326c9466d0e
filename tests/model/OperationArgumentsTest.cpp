/*
 * Checks that each argument struct takes its fields from their own record keys and from no others.
 * One table pairs an operation code with a lambda that reads a record into a struct and lists the
 * fields beside their keys; a second table holds stored values with the integer and the text
 * expected from them. The first test crosses the two tables, filling one key at a time in a fresh
 * record. The second fills keys that a struct does not read and expects a default struct.
 */
#include "model/OperationArguments.h"

#include <gtest/gtest.h>

#include <functional>
#include <variant>
#include <vector>

#include "model/OperationCode.h"

namespace quarlo {
namespace {

using K = RecordKey;

// One argument of a struct as read, by the key it must come from.
struct ReadArgument {
  // The test stores its value under this key, so it must be the key the field is meant to use, not
  // one taken from the struct.
  RecordKey key;
  // The alternative held selects the expectation, asInteger or asText.
  std::variant<IntArgument, TextArgument> value;
};
using Arguments = std::vector<ReadArgument>;

// A struct under test and one code whose records it reads. The lambda must list the same fields in
// the same order on each call, since the test finds them by index.
struct Family {
  const char* name;
  std::int64_t code;
  std::function<Arguments(const OperationRecord&)> read;
};

// Which key each field comes from, written out apart from the reading code.
const Family kFamilies[] = {
    {"Initial", op::Initial,
     [](const OperationRecord& r) {
       const auto a = InitialArguments::read(r);
       return Arguments{{K::IntArg1, a.flags}, {K::IntArg2, a.encoding}, {K::Arg1, a.lineSeparator},
                        {K::Arg2, a.columnSeparator}};
     }},
    {"Final", op::Final,
     [](const OperationRecord& r) {
       const auto a = FinalArguments::read(r);
       return Arguments{{K::IntArg1, a.flags},         {K::IntArg2, a.encoding},  {K::IntArg3, a.writeMode},
                        {K::Arg1, a.lineSeparator},    {K::Arg2, a.columnSeparator}, {K::Arg3, a.outputFolder},
                        {K::Arg4, a.fileName}};
     }},
    {"ReplaceCharacter", op::ReplaceCharacter,
     [](const OperationRecord& r) {
       const auto a = ReplaceCharacterArguments::read(r);
       return Arguments{{K::IntArg2, a.kind}, {K::Arg1, a.characters}, {K::Arg2, a.replacement}};
     }},
    {"LineEdit", op::TrimLine,
     [](const OperationRecord& r) {
       const auto a = LineEditArguments::read(r);
       return Arguments{{K::IntArg1, a.flags}, {K::IntArg2, a.type}, {K::IntArg3, a.fromWhere},
                        {K::Arg1, a.text},     {K::Arg2, a.replacement}};
     }},
    {"ColumnEdit", op::ReformatColumn,
     [](const OperationRecord& r) {
       const auto a = ColumnEditArguments::read(r);
       // The order within the list is free, as each entry carries its key; here Arg5 comes before
       // Arg1.
       return Arguments{{K::IntArg1, a.flags},      {K::IntArg2, a.type}, {K::IntArg3, a.fromWhereOrFormat},
                        {K::IntArg4, a.timeFormat}, {K::Arg5, a.digits},  {K::Arg1, a.columns},
                        {K::Arg2, a.text},          {K::Arg3, a.replacement}};
     }},
    {"JoinLines", op::JoinLines,
     [](const OperationRecord& r) {
       const auto a = JoinLinesArguments::read(r);
       return Arguments{{K::IntArg1, a.count}, {K::Arg1, a.separator}};
     }},
    {"ColumnOrder", op::JoinColumns,
     [](const OperationRecord& r) {
       const auto a = ColumnOrderArguments::read(r);
       return Arguments{{K::Arg1, a.columns}, {K::Arg2, a.separator}};
     }},
    {"ColumnCount", op::SetFinalNumberOfColumns,
     [](const OperationRecord& r) {
       const auto a = ColumnCountArguments::read(r);
       return Arguments{{K::IntArg1, a.count}, {K::Arg1, a.text}};
     }},
    {"FillCells", op::FillCells,
     [](const OperationRecord& r) {
       const auto a = FillCellsArguments::read(r);
       return Arguments{{K::IntArg1, a.type}, {K::Arg1, a.text}, {K::Arg2, a.cells}};
     }},
    {"Grid", op::EditCell,
     [](const OperationRecord& r) {
       const auto a = GridArguments::read(r);
       return Arguments{{K::IntArg1, a.row}, {K::IntArg2, a.column}, {K::Arg1, a.text}, {K::Arg2, a.list}};
     }},
};

// How one stored value of an argument reads: an integer argument through the integer value
// of numbers and decimal texts, a text argument as the text (a number in decimal).
struct StoredCase {
  const char* what;
  std::optional<RecordValue> stored;  // nullopt: the key is absent
  // nullopt is expected both for an absent key and for a text in which no number is found.
  IntArgument asInteger;
  TextArgument asText;
};
// The text " -7 days" gives -7 as an integer, but keeps its blank and its word as a text. The
// empty text shows that presence counts: asText is "" there and nullopt for the absent key.
const StoredCase kStored[] = {
    {"absent", std::nullopt, std::nullopt, std::nullopt},
    {"a number", RecordValue(std::int64_t{12}), 12, "12"},
    {"a decimal text", RecordValue(" -7 days"), -7, " -7 days"},
    {"a text without a number", RecordValue("x"), std::nullopt, "x"},
    {"the empty text", RecordValue(""), std::nullopt, ""},
};

// A field wired to a neighbour's key fails twice: it stays empty when its own key is filled, and
// is filled when the neighbour's is. For Join Lines, 2 fields and 5 stored values make 10 records.
TEST(OperationArguments, EachArgumentReadsItsOwnKeyAbsentPresentOrWithoutNumber) {
  for (const Family& family : kFamilies) {
    // A record holding only its code is enough to count the fields, as the lambda lists them even
    // when they are absent.
    const std::size_t count = family.read(OperationRecord(family.code)).size();
    for (std::size_t field = 0; field < count; ++field) {
      for (const StoredCase& c : kStored) {
        OperationRecord record(family.code);
        const RecordKey key = family.read(record)[field].key;
        // In the absent case the record stays without arguments, and the field must read as
        // nullopt like its neighbours.
        if (c.stored) record.set(key, *c.stored);
        SCOPED_TRACE(std::string(family.name) + " " + recordKeyName(key) + ": " + c.what);
        const Arguments read = family.read(record);
        for (std::size_t other = 0; other < read.size(); ++other) {
          const auto& value = read[other].value;
          // Asking std::get for the alternative not held would throw, so the checks below branch
          // on this.
          const bool integer = std::holds_alternative<IntArgument>(value);
          if (other != field) {
            // Another field of the struct never picks up this key.
            EXPECT_FALSE(integer ? std::get<IntArgument>(value).has_value() : std::get<TextArgument>(value).has_value())
                << recordKeyName(read[other].key);
          } else if (integer) {
            // Both sides are optionals, so a missing value fails as well as a wrong number.
            EXPECT_EQ(std::get<IntArgument>(value), c.asInteger);
          } else {
            EXPECT_EQ(std::get<TextArgument>(value), c.asText);
          }
        }
      }
    }
  }
}

// Comparing with a default struct covers all fields at once: a stray value shows up in whichever
// field took it.
TEST(OperationArguments, KeysNoFamilyMemberReadsAreLeftAlone) {
  // Replace Character's IntArg1 is written as 0 and never read; Join Lines reads no IntArg2.
  OperationRecord replace(op::ReplaceCharacter);
  replace.set(K::IntArg1, std::int64_t{5});
  EXPECT_EQ(ReplaceCharacterArguments::read(replace), ReplaceCharacterArguments{});
  OperationRecord join(op::JoinLines);
  join.set(K::IntArg2, std::int64_t{5});
  join.set(K::Arg2, "x");
  EXPECT_EQ(JoinLinesArguments::read(join), JoinLinesArguments{});
}

}  // namespace
}  // namespace quarlo
