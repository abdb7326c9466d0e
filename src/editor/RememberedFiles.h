// The input files list across launches: at termination every file is remembered as a
// bookmark in LastOpenedFiles, with its pipeline under its path in LastOperations; at launch
// the bookmarks are resolved and checked, and the files that are still usable come back.
// Every problem is a warning entry of the job log; none stops the others.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/JobLog.h"
#include "model/InputFileRecord.h"
#include "model/OperationRecord.h"
#include "model/UserDefaults.h"

namespace quarlo {

/// Writes LastOpenedFiles (bookmark data of each record with a FilePath, in list order, then
/// of each of `waitingFiles`) and LastOperations (path to its operation records), replacing
/// the previous values. Waiting files are files handed over that have no record yet: they
/// come back with no remembered pipeline, so the next launch gives them the default one, as
/// adding them would have.
void storeLastOpenedFiles(const std::vector<InputFileRecord>& inputFiles, const std::vector<std::string>& waitingFiles,
                          UserDefaults& defaults, JobLog& log);

/// Resolves the bookmarks of LastOpenedFiles in order and returns the paths of the files that
/// exist, are no folders and could be accessed. Access to each returned path has been started;
/// the caller stops it when the application ends.
std::vector<std::string> resolveLastOpenedFiles(const UserDefaults& defaults, JobLog& log);

/// The operation records remembered for exactly `path` in LastOperations, or nullopt when
/// there are none (or they cannot be read as records).
std::optional<std::vector<OperationRecord>> lastOperationsForPath(const UserDefaults& defaults,
                                                                  const std::string& path);

}  // namespace quarlo
