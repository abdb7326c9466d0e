// Short ways to write operation records and pipelines in the engine tests.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "model/OperationCode.h"
#include "model/OperationRecord.h"

namespace quarlo::test {

/// A record of `code` with the given integer and text arguments.
inline OperationRecord record(std::int64_t code, std::initializer_list<std::pair<RecordKey, std::int64_t>> ints,
                              std::initializer_list<std::pair<RecordKey, std::string>> texts = {}) {
  OperationRecord r(code);
  for (const auto& [key, value] : ints) r.set(key, value);
  for (const auto& [key, value] : texts) r.set(key, value);
  return r;
}

/// `middle` between a default initial and a default final record.
inline std::vector<OperationRecord> pipeline(std::vector<OperationRecord> middle) {
  middle.insert(middle.begin(), OperationRecord(op::Initial));
  middle.push_back(OperationRecord(op::Final));
  return middle;
}

}  // namespace quarlo::test
