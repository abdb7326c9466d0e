// Reading and writing job files and operations files.
#include "model/JobFile.h"

#include "model/Localized.h"
#include "model/TextFile.h"

namespace quarlo {

using nlohmann::json;

namespace {

// Shared by parseJobFile and jobFileText, so a renamed key changes reading and writing together;
// job files already on disk under the old key would then be refused as having an unknown key.
constexpr const char* kInputFiles = "inputFiles";
constexpr const char* kDefaults = "defaults";

// Joins the parts with ": ", and calls can nest: name "a.json" and problem "inputFiles: missing"
// give "a.json: inputFiles: missing".
std::string prefixed(std::string_view name, std::string_view problem) {
  return std::string(name) + ": " + std::string(problem);
}

}  // namespace

// Stops at the first problem and hands back no partly filled job. Without a "defaults" key,
// job.defaults keeps the empty object it starts with.
JsonReadResult<JobFile> parseJobFile(std::string_view text, std::string_view name) {
  using Result = JsonReadResult<JobFile>;
  std::string error;
  const auto document = parseJsonText(text, name, error);
  // The error goes on unchanged because parseJsonText has already put `name` in front; prefixing
  // here would name the file twice.
  if (!document) return Result::failure(std::move(error));
  if (!document->is_object())
    return Result::failure(prefixed(name, localized("a job file is a JSON object with \"inputFiles\" and \"defaults\"")));

  JobFile job;
  // Tells an absent key from an empty list: {"inputFiles": []} is a valid job with no files, while
  // {} fails at the end.
  bool sawInputFiles = false;
  // nlohmann's default object iterates in key order, not file order, so with several bad keys the
  // alphabetically first one is reported. A key given twice arrives once, with its last value.
  for (const auto& [key, value] : document->items()) {
    if (key == kInputFiles) {
      sawInputFiles = true;
      if (!value.is_array())
        return Result::failure(prefixed(name, localized("inputFiles: expected a list of input file records")));
      for (std::size_t i = 0; i < value.size(); ++i) {
        // The second argument is the place the record's errors name, counted from 0: the third
        // record is "inputFiles[2]".
        auto record = inputFileRecordFromJson(value[i], "inputFiles[" + std::to_string(i) + "]");
        if (!record.ok()) return Result::failure(prefixed(name, record.error));
        job.inputFiles.push_back(std::move(*record.value));
      }
    } else if (key == kDefaults) {
      if (!value.is_object())
        return Result::failure(prefixed(name, localized("defaults: expected an object of user defaults")));
      job.defaults = value;
    } else {
      // Refusing other keys makes a misspelt "default" an error instead of a setting silently
      // ignored.
      return Result::failure(prefixed(name, localizedFormat("%@: unknown key", {key})));
    }
  }
  if (!sawInputFiles) return Result::failure(prefixed(name, localized("inputFiles: missing")));
  return {std::move(job), {}};
}

JsonReadResult<JobFile> readJobFile(const std::filesystem::path& path) {
  std::string error;
  const auto text = readWholeFile(path, error);
  if (!text) return JsonReadResult<JobFile>::failure(std::move(error));
  return parseJobFile(*text, path.string());
}

// Knows no path, so its error text carries no file name; writeJobFile adds it.
JsonReadResult<std::string> jobFileText(const JobFile& job) {
  json files = json::array();
  for (const InputFileRecord& record : job.inputFiles) files.push_back(inputFileRecordToJson(record));
  // Defaults that are not an object are written as {}, since parseJobFile would refuse the file
  // otherwise.
  const json document{{kInputFiles, std::move(files)},
                      {kDefaults, job.defaults.is_object() ? job.defaults : json::object()}};
  // dump throws on text that is not valid UTF-8; catching it here keeps failures in the result, as
  // callers expect.
  try {
    return {document.dump(2) + "\n", {}};
  } catch (const json::type_error&) {
    return JsonReadResult<std::string>::failure(
        localized("the job holds a text that is not valid UTF-8, which a job file cannot hold"));
  }
}

std::string writeJobFile(const JobFile& job, const std::filesystem::path& path) {
  const auto text = jobFileText(job);
  // The text is complete before the file is touched, so a job that cannot be written as JSON
  // leaves an existing file as it was.
  if (!text.ok()) return prefixed(path.string(), text.error);
  return writeFileAtomically(path, *text.value, 0644);
}

JsonReadResult<std::vector<OperationRecord>> parseOperationsFile(std::string_view text,
                                                                 std::string_view name) {
  using Result = JsonReadResult<std::vector<OperationRecord>>;
  std::string error;
  const auto document = parseJsonText(text, name, error);
  if (!document) return Result::failure(std::move(error));
  if (!document->is_array())
    return Result::failure(prefixed(name, localized("an operations file is a JSON list of operation records")));
  // "operations" is only the place named in record errors; the top level is the list itself, with
  // no such key.
  auto records = operationRecordsFromJson(*document, "operations");
  if (!records.ok()) return Result::failure(prefixed(name, records.error));
  return records;
}

JsonReadResult<std::vector<OperationRecord>> readOperationsFile(const std::filesystem::path& path) {
  std::string error;
  const auto text = readWholeFile(path, error);
  if (!text) return JsonReadResult<std::vector<OperationRecord>>::failure(std::move(error));
  return parseOperationsFile(*text, path.string());
}

}  // namespace quarlo
