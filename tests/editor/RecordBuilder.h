// Builds operation records for the editor tests in one expression:
// record(201, {{RecordKey::IntArg2, 1}, {RecordKey::Arg1, "x"}}).
#pragma once

#include <initializer_list>
#include <utility>

#include "model/OperationRecord.h"

namespace quarlo::testing {

inline OperationRecord record(std::int64_t code,
                              std::initializer_list<std::pair<RecordKey, RecordValue>> values = {}) {
  OperationRecord r(code);
  for (const auto& [key, value] : values) r.set(key, value);
  return r;
}

}  // namespace quarlo::testing
