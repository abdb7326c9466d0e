/*
 * Checks how the edit forms carry values between a stored operation record and the fields a user
 * sees. A form's fill loads its fields from a record, and readInto writes them back into a record
 * the caller supplies, so keys the form does not own must come through untouched. Fields keep
 * their values between calls, which is why several tests call one form repeatedly and depend on
 * the order. Adding a record takes a different path from editing one: there is no fill first, and
 * prepareToAdd may preset a field.
 */
#include "editor/LineOperationForms.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/RecordBuilders.h"

namespace quarlo {
namespace {

using K = RecordKey;
using testing::record;

// fill then readInto, as editing a record and pressing Done at once does.
using RoundTrip = std::function<OperationRecord(const OperationRecord&)>;
// The std::function result hides the form type, so cases for different forms fit in one array. A
// fresh form is built on each call, so no field carries over from an earlier case.
template <typename Form>
RoundTrip roundTrip() {
  return [](const OperationRecord& stored) {
    Form form;
    form.fill(stored);
    // Starting from a copy lets unowned keys show whether readInto left them alone; an empty
    // record would lose them.
    OperationRecord out = stored;
    form.readInto(out);
    return out;
  };
}

// Every owned key set, plus a flag bit (4) and keys that no line window owns: an edit that
// changes nothing must give back the record it started from.
TEST(LineOperationForms, EditingWithoutChangesKeepsTheRecord) {
  struct Case {
    const char* id;
    RoundTrip edit;
    OperationRecord stored;
  };
  // In the skip and replace cases the flag word 5 is 1 + 4: the check box accounts for the 1, and
  // the 4 has to survive. Trim stores 4 alone, so the box reads as off and must not add its bit.
  // For join the same key holds the number of lines, not flags.
  const Case cases[] = {
      {"skip", roundTrip<SkipLineForm>(),
       record(201, {{K::IntArg1, 5}, {K::IntArg2, 3}, {K::Arg1, "#"}, {K::IntArg5, 1}, {K::Arg4, "x"}})},
      {"trim", roundTrip<TrimLineForm>(),
       record(202, {{K::IntArg1, 4}, {K::IntArg2, 1}, {K::IntArg3, 2}, {K::Arg1, " ."}, {K::Arg3, "x"}})},
      {"replace", roundTrip<ReplaceLineForm>(),
       record(203, {{K::IntArg1, 5}, {K::IntArg2, 1}, {K::Arg1, "(a)"}, {K::Arg2, "$1"}, {K::IntArg4, 2}})},
      {"join", roundTrip<JoinLinesForm>(), record(251, {{K::IntArg1, 3}, {K::Arg1, "\\t"}, {K::Arg2, "x"}})},
  };
  for (const Case& c : cases) EXPECT_EQ(c.edit(c.stored), c.stored) << c.id;
}

// A record holding only its code comes back with every owned key at its default.
TEST(LineOperationForms, AbsentKeysAreReadBackAsTheirDefaults) {
  struct Case {
    const char* id;
    RoundTrip edit;
    OperationRecord expected;
  };
  const Case cases[] = {
      {"skip", roundTrip<SkipLineForm>(), record(201, {{K::IntArg1, 0}, {K::IntArg2, 0}, {K::Arg1, ""}})},
      {"trim", roundTrip<TrimLineForm>(),
       record(202, {{K::IntArg1, 0}, {K::IntArg2, 0}, {K::IntArg3, 0}, {K::Arg1, ""}})},
      {"replace", roundTrip<ReplaceLineForm>(),
       record(203, {{K::IntArg1, 0}, {K::IntArg2, 0}, {K::Arg1, ""}, {K::Arg2, ""}})},
      {"join", roundTrip<JoinLinesForm>(), record(251, {{K::IntArg1, 0}, {K::Arg1, ""}})},
  };
  // The input is built from nothing but the code of the expected record, so every other key in the
  // result was written by readInto.
  for (const Case& c : cases) EXPECT_EQ(c.edit(OperationRecord(c.expected.code())), c.expected) << c.id;
}

// The stored word 1 | 16 is 17; unticking the box must leave 16, not 0.
TEST(LineOperationForms, CaseSensitiveBoxOwnsOnlyBitOne) {
  TrimLineForm form;
  form.fill(record(202, {{K::IntArg1, 1 | 16}}));
  EXPECT_TRUE(form.caseSensitive);
  form.caseSensitive = false;
  // This record still has bit 1 set, so readInto has to clear the bit and not merely add it when
  // the box is ticked.
  OperationRecord out = record(202, {{K::IntArg1, 1 | 16}});
  form.readInto(out);
  EXPECT_EQ(out.intValue(K::IntArg1), 16);

  SkipLineForm add;  // a new record starts from a flag word of 0
  add.caseSensitive = true;
  OperationRecord added(201);
  add.readInto(added);
  EXPECT_EQ(added.intValue(K::IntArg1), 1);
}

TEST(ReplaceCharacterForm, StoresNoFlagsWhenAddingAndZeroWhenEditing) {
  ReplaceCharacterForm form;
  form.fill(record(150, {{K::IntArg1, 7}, {K::IntArg2, 1}, {K::Arg1, "a\\t"}, {K::Arg2, "-"}}));
  EXPECT_EQ(form.typeTag, 1);
  EXPECT_EQ(form.what, "a\\t");  // the list stays as typed

  // Unlike the line forms, which keep foreign bits, this form replaces the whole flag word when
  // editing: 7 becomes 0.
  OperationRecord edited = record(150, {{K::IntArg1, 7}});
  form.readInto(edited, true);
  EXPECT_EQ(edited, record(150, {{K::IntArg1, 0}, {K::IntArg2, 1}, {K::Arg1, "a\\t"}, {K::Arg2, "-"}}));

  // The check uses has() because the two modes differ in whether the key exists at all, not just
  // in its value.
  OperationRecord added(150);
  form.readInto(added, false);
  EXPECT_FALSE(added.has(K::IntArg1));
  EXPECT_EQ(added.intValue(K::IntArg2), 1);
}

TEST(SkipLineForm, PlaceholderFollowsTheSkipType) {
  struct Case {
    std::int64_t type;
    const char* placeholder;
  };
  // Only line numbers (2) and an unknown type (9) show the example list; the other known types
  // show nothing.
  const Case cases[] = {{0, ""}, {1, ""}, {2, "1, 2, 5 - 8"}, {3, ""}, {4, ""}, {5, ""}, {9, "1, 2, 5 - 8"}};
  for (const Case& c : cases) {
    SkipLineForm filled;
    // A leftover text proves that fill also empties the placeholder for types without a hint.
    filled.placeholder = "stale";
    filled.fill(record(201, {{K::IntArg2, c.type}}));
    EXPECT_EQ(filled.placeholder, c.placeholder) << "fill " << c.type;
  }
  SkipLineForm form;
  form.skipTypeChanged(2);
  EXPECT_EQ(form.placeholder, "1, 2, 5 - 8");
  EXPECT_EQ(form.skipIfTag, 2);
  form.skipTypeChanged(1);
  EXPECT_EQ(form.placeholder, "");
}

TEST(SkipLineForm, UnknownStoredTypeKeepsThePopUpOnItsLastItem) {
  SkipLineForm form;
  // Type 9 matches no item, so fill must leave the earlier choice of 4 in place.
  form.skipIfTag = 4;
  form.fill(record(201, {{K::IntArg2, 9}}));
  EXPECT_EQ(form.skipIfTag, 4);
}

TEST(JoinLinesForm, NumberFieldIsReadAsItsIntegerValue) {
  struct Case {
    const char* typed;
    std::int64_t stored;
  };
  // Leading blanks are skipped and reading stops at the first character that is no digit, so "
  // 12x" gives 12. Text without leading digits gives 0, and a minus sign is kept.
  for (const Case c : {Case{"abc", 0}, Case{"", 0}, Case{" 12x", 12}, Case{"-3", -3}}) {
    JoinLinesForm form;
    form.numberToJoin = c.typed;
    OperationRecord out(251);
    form.readInto(out);
    // The fallback of 99 separates a stored 0 from a key that was never written.
    EXPECT_EQ(out.intValue(K::IntArg1, 99), c.stored) << c.typed;
  }
  JoinLinesForm form;
  form.fill(record(251, {{K::IntArg1, 4}, {K::Arg1, "|"}}));
  // Only the number is reset for a new record; the separator from the earlier fill stays.
  form.prepareToAdd();
  EXPECT_EQ(form.numberToJoin, "0");
  EXPECT_EQ(form.separator, "|");
}

TEST(SetNumberOfColumnsForm, AbsentNumberShowsTheColumnsTheLastRunFound) {
  InputFileRecord sevenColumns;
  sevenColumns.expectedColumnsInLine = std::vector<ColumnEntry>(7);
  const InputFileRecord neverRun;

  SetNumberOfColumnsForm form;
  form.prepareToAdd(&sevenColumns);
  EXPECT_EQ(form.requiredNumberOfColumns, "7");
  form.prepareToAdd(nullptr);  // several files selected: left as it was
  EXPECT_EQ(form.requiredNumberOfColumns, "7");
  form.prepareToAdd(&neverRun);
  EXPECT_EQ(form.requiredNumberOfColumns, "0");

  // Without a stored number, fill takes the file's count of 7. With no file either it falls to
  // "0", whereas prepareToAdd leaves the field alone when given no file. A stored 3 wins over the
  // 7 found by the run.
  form.fill(record(351, {{K::Arg1, "-"}}), &sevenColumns);
  EXPECT_EQ(form.requiredNumberOfColumns, "7");
  form.fill(record(361), nullptr);
  EXPECT_EQ(form.requiredNumberOfColumns, "0");
  form.fill(record(361, {{K::IntArg1, 3}, {K::Arg1, "n/a"}}), &sevenColumns);
  EXPECT_EQ(form.requiredNumberOfColumns, "3");

  OperationRecord out = record(361, {{K::IntArg5, 1}});
  form.readInto(out);
  EXPECT_EQ(out, record(361, {{K::IntArg1, 3}, {K::Arg1, "n/a"}, {K::IntArg5, 1}}));
}

}  // namespace
}  // namespace quarlo
