#include "model/ArgumentDefaults.h"

#include "model/InputFileRecord.h"
#include "model/OperationCode.h"

namespace quarlo {

std::int64_t defaultIntArgument(std::int64_t code, RecordKey key) {
  switch (code) {
    case op::Initial:
      return key == RecordKey::IntArg2 ? encoding::UTF8 : 0;
    case op::Final:
      if (key == RecordKey::IntArg2) return encoding::UTF8;
      if (key == RecordKey::IntArg3) return 2;  // Overwrite
      return 0;
    case op::ReformatColumn:
      // As a Date in date format 1; time format 1.
      return key == RecordKey::IntArg2 || key == RecordKey::IntArg3 || key == RecordKey::IntArg4 ? 1 : 0;
    default:
      return 0;
  }
}

}  // namespace quarlo
