// Remembering and restoring the input files list through bookmarks and the user defaults.
#include "editor/RememberedFiles.h"

#include <filesystem>

#include "model/Bookmark.h"
#include "editor/MainWindowDefaults.h"
#include "model/Localized.h"
#include "model/RecordJson.h"

namespace quarlo {

namespace {

void warn(JobLog& log, const std::string& text) { log.performAddToImportLog(LogLevel::Warning, text); }

// The path of a remembered bookmark, with a stale bookmark made anew, or nullopt after a
// warning.
std::optional<std::filesystem::path> resolveRemembered(const nlohmann::json& data, JobLog& log) {
  // The defaults may hold any JSON here, and get<std::string>() throws on another type.
  if (!data.is_string()) {
    warn(log, localized("Could not create bookmark URL from defaults"));
    return std::nullopt;
  }
  BookmarkResolution resolved = bookmark::resolve(data.get<std::string>());
  if (!resolved.path) {
    warn(log, localized("Could not create bookmark URL from defaults"));
    return std::nullopt;
  }
  if (!resolved.stale) return resolved.path;
  const std::string path = resolved.path->string();
  // A fresh bookmark is only checked, not written back: termination stores new ones anyway.
  const BookmarkCreation fresh = bookmark::create(*resolved.path);
  if (!fresh.data) {
    warn(log, localizedFormat("Invalid bookmark to previously opened file \"%@\"", {path}));
    return std::nullopt;
  }
  // The new bookmark is resolved once more, so the path returned comes from the fresh data and not
  // from the stale one.
  resolved = bookmark::resolve(*fresh.data);
  if (!resolved.path) {
    warn(log, localizedFormat("Invalid new bookmark to previously opened file \"%@\"", {path}));
    return std::nullopt;
  }
  return resolved.path;
}

}  // namespace

// Builds both values in memory and writes them at the end. A file whose bookmark fails is left out
// of the list with a warning, while the loop goes on with the next one.
void storeLastOpenedFiles(const std::vector<InputFileRecord>& inputFiles, const std::vector<std::string>& waitingFiles,
                          UserDefaults& defaults, JobLog& log) {
  nlohmann::json bookmarks = nlohmann::json::array();
  nlohmann::json operations = nlohmann::json::object();
  const auto remember = [&](const std::string& path) {
    if (path.empty()) {
      warn(log, localized("Could not create bookmark URL for storage to defaults"));
      return;
    }
    const BookmarkCreation created = bookmark::create(path);
    if (!created.data) {
      warn(log, localized("Could not create bookmark data for storage to defaults"));
      return;
    }
    bookmarks.push_back(*created.data);
  };
  for (const InputFileRecord& file : inputFiles) {
    if (!file.filePath) continue;
    nlohmann::json records = nlohmann::json::array();
    for (const OperationRecord& record : file.operations) records.push_back(operationRecordToJson(record));
    // Keyed by path, so if two records share a path the later one's pipeline replaces the earlier
    // one's, although both add a bookmark. This happens before the bookmark is attempted and does
    // not depend on its success.
    operations[*file.filePath] = std::move(records);
    remember(*file.filePath);
  }
  for (const std::string& path : waitingFiles) remember(path);
  // Both keys are written even when there are no files; empty values then replace the previous
  // list, so old files do not come back.
  defaults.setObject(keys::LastOperations, operations);
  defaults.setObject(keys::LastOpenedFiles, bookmarks);
}

std::vector<std::string> resolveLastOpenedFiles(const UserDefaults& defaults, JobLog& log) {
  std::vector<std::string> paths;
  const std::optional<nlohmann::json> bookmarks = defaults.object(keys::LastOpenedFiles);
  // A missing value, as on a first launch, and one that is no array both give an empty list
  // without a warning.
  if (!bookmarks || !bookmarks->is_array()) return paths;
  for (const nlohmann::json& data : *bookmarks) {
    const std::optional<std::filesystem::path> resolved = resolveRemembered(data, log);
    if (!resolved) continue;
    const std::string path = resolved->string();
    std::error_code error;
    // The overload with an error code does not throw; a path that cannot be examined returns false
    // and is reported as missing.
    if (!std::filesystem::exists(*resolved, error)) {
      warn(log, localizedFormat("File does not exist \"%@\"", {path}));
      continue;
    }
    if (std::filesystem::is_directory(*resolved, error)) {
      warn(log, localizedFormat("File is actually a directory \"%@\"", {path}));
      continue;
    }
    // An empty answer means access was granted. This check comes last, so access is not started
    // for a path that an earlier check rejects and the caller never sees.
    if (!bookmark::startAccessing(*resolved).empty()) {
      warn(log, localizedFormat("Could not access security scoped file \"%@\"", {path}));
      continue;
    }
    paths.push_back(path);
  }
  return paths;
}

std::optional<std::vector<OperationRecord>> lastOperationsForPath(const UserDefaults& defaults,
                                                                  const std::string& path) {
  const std::optional<nlohmann::json> remembered = defaults.object(keys::LastOperations);
  if (!remembered || !remembered->is_object()) return std::nullopt;
  const auto entry = remembered->find(path);
  if (entry == remembered->end()) return std::nullopt;
  // The records are read as a whole: if reading fails, the caller gets nullopt, the same answer as
  // for a path that was never remembered, and no log entry is made here.
  JsonReadResult<std::vector<OperationRecord>> records = operationRecordsFromJson(*entry, keys::LastOperations);
  if (!records.ok()) return std::nullopt;
  return std::move(*records.value);
}

}  // namespace quarlo
