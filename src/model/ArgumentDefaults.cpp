#include "model/ArgumentDefaults.h"

#include "model/Encodings.h"
#include "model/OperationArguments.h"
#include "model/OperationCode.h"

namespace quarlo {

namespace {
// The store's table: the integer arguments that read as something other than 0.
struct StoredDefault {
  std::int64_t code;
  RecordKey key;
  std::int64_t value;
};
constexpr StoredDefault kStoredDefaults[] = {
    {op::Initial, RecordKey::IntArg2, encoding::UTF8},
    {op::Final, RecordKey::IntArg2, encoding::UTF8},
    {op::Final, RecordKey::IntArg3, writeMode::Overwrite},
    // As a Date in date format 1; time format 1.
    {op::ReformatColumn, RecordKey::IntArg2, reformatAs::Date},
    {op::ReformatColumn, RecordKey::IntArg3, 1},
    {op::ReformatColumn, RecordKey::IntArg4, 1},
    // No cell: stored as 0 it would name the first cell, and a restored clipboard job would
    // edit a cell the saved one left alone.
    {op::EditCell, RecordKey::IntArg1, -1},
    {op::EditCell, RecordKey::IntArg2, -1},
};
}  // namespace

bool storedAsAbsent(std::int64_t code, RecordKey key) {
  return (code == op::SetInitialNumberOfColumns || code == op::SetFinalNumberOfColumns) && key == RecordKey::IntArg1;
}

std::int64_t defaultIntArgument(std::int64_t code, RecordKey key) {
  for (const StoredDefault& entry : kStoredDefaults) {
    if (entry.code == code && entry.key == key) return entry.value;
  }
  return 0;
}

}  // namespace quarlo
