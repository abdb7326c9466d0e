/*
 * Checks how a record reads its stored values as integers, texts and flags, and how key names, the
 * operation table and message formatting behave. The tests share no state; each builds its own
 * records or queries fixed tables.
 */
#include "model/OperationRecord.h"

#include <gtest/gtest.h>

#include "model/Localized.h"
#include "model/OperationCode.h"

namespace quarlo {
namespace {

TEST(OperationRecord, ReadsIntegersFromNumbersAndDecimalTexts) {
  struct Case {
    std::optional<RecordValue> stored;
    std::int64_t expected;
  };
  // The default 7 differs from every number stored here, so a result of 7 means that no integer
  // was found. Twenty nines exceed the int64 range and stop at INT64_MAX instead of wrapping or
  // giving the default.
  const Case cases[] = {
      {std::nullopt, 7},            // absent: the default
      {RecordValue(2), 2},          // a number
      {RecordValue("2"), 2},        // a text holding a number (Arg5 of Reformat Column)
      {RecordValue("  -3x"), -3},   // leading blanks, sign, digits up to the first other
      {RecordValue("x"), 7},        // no integer value: the default
      {RecordValue(""), 7},
      {RecordValue("99999999999999999999"), INT64_MAX},
  };
  for (const Case& c : cases) {
    OperationRecord record(303);
    if (c.stored) record.set(RecordKey::Arg5, *c.stored);
    EXPECT_EQ(record.intValue(RecordKey::Arg5, 7), c.expected);
  }
}

// An empty text counts as a value: it makes the records unequal and keeps textValue from returning
// its default.
TEST(OperationRecord, AbsentKeysStayDistinctFromEmptyValues) {
  OperationRecord a(101), b(101);
  b.set(RecordKey::Arg1, "");
  EXPECT_FALSE(a.has(RecordKey::Arg1));
  EXPECT_TRUE(b.has(RecordKey::Arg1));
  EXPECT_NE(a, b);
  EXPECT_EQ(a.textValue(RecordKey::Arg1, "none"), "none");
  EXPECT_EQ(b.textValue(RecordKey::Arg1, "none"), "");
}

TEST(OperationRecord, FlagsNeedEveryBitOfTheirMask) {
  OperationRecord initial(101);
  // 49 is 32 + 16 + 1, so the bit of value 2 is clear.
  initial.set(RecordKey::IntArg1, 49);  // lines, columns, quote removal
  EXPECT_TRUE(initial.hasFlag(RecordKey::IntArg1, 1));
  EXPECT_TRUE(initial.hasFlag(RecordKey::IntArg1, 16));
  EXPECT_TRUE(initial.hasFlag(RecordKey::IntArg1, 32));
  EXPECT_FALSE(initial.hasFlag(RecordKey::IntArg1, 2));
  // Replaces the 49; 17 is 16 + 1, without 32.
  initial.set(RecordKey::IntArg1, 17);
  EXPECT_FALSE(initial.hasFlag(RecordKey::IntArg1, 32));
}

// The cast from an index needs the enumerators to run from 0 to kRecordKeyCount - 1 without a gap.
TEST(OperationRecord, KeyNamesRoundTrip) {
  for (std::size_t i = 0; i < kRecordKeyCount; ++i) {
    const auto key = static_cast<RecordKey>(i);
    EXPECT_EQ(recordKeyFromName(recordKeyName(key)), key);
  }
  EXPECT_EQ(recordKeyFromName("IntArg6"), std::nullopt);
}

TEST(OperationCode, TableIsSortedAndNamesEveryCode) {
  const auto table = operationTable();
  // The strict comparison rejects duplicate codes as well as wrong order.
  for (std::size_t i = 1; i < table.size(); ++i) EXPECT_LT(table[i - 1].code, table[i].code);
  EXPECT_EQ(operationTitle(op::SkipLine), "Skip Line");
  EXPECT_EQ(operationIconName(op::UndoLast), "refresh-1");
  EXPECT_EQ(operationTitle(op::TrimCells), "Trim Column");
  EXPECT_EQ(operationTitle(500), "");
  EXPECT_EQ(operationIconName(100), "");
  for (std::int64_t code = 401; code <= 424; ++code) EXPECT_NE(operationInfo(code), nullptr) << code;
}

TEST(Localized, FormatsPlaceholdersInOrder) {
  EXPECT_EQ(formatMessage("Could not init %d-byte UTF-8 character.", {std::int64_t{3}}),
            "Could not init 3-byte UTF-8 character.");
  EXPECT_EQ(formatMessage("%@ operation added for %ld input file(s).", {"Skip Line", std::int64_t{2}}),
            "Skip Line operation added for 2 input file(s).");
  // A doubled percent sign gives one, and a placeholder with no argument left stays as written.
  EXPECT_EQ(formatMessage("100%% of %@", {}), "100% of %@");
}

}  // namespace
}  // namespace quarlo
