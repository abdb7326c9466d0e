// The job-file and operations-file loaders on any text: a failure is an error text, never an
// exception or a crash, and whatever loads writes back as a text that loads as the same job.
#include "FuzzInput.h"
#include "model/JobFile.h"

namespace {

using namespace quarlo;
using fuzz::require;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const JsonReadResult<JobFile> job = parseJobFile(text, "job.json");
  require(job.ok() != !job.error.empty(), "a load neither failed nor succeeded", job.error);
  if (job.ok()) {
    const JsonReadResult<std::string> written = jobFileText(*job.value);
    require(written.ok(), "a loaded job cannot be written", written.error);
    const JsonReadResult<JobFile> again = parseJobFile(*written.value, "written.json");
    require(again.ok() && *again.value == *job.value, "a written job loads as another", *written.value);
  }
  const auto operations = parseOperationsFile(text, "ops.json");
  require(operations.ok() != !operations.error.empty(), "an operations load neither failed nor succeeded");
  if (operations.ok()) {
    nlohmann::json list = nlohmann::json::array();
    for (const OperationRecord& record : *operations.value) list.push_back(operationRecordToJson(record));
    const auto again = parseOperationsFile(list.dump(), "written.json");
    require(again.ok() && *again.value == *operations.value, "written operations load as others", list.dump());
  }
  return 0;
}
