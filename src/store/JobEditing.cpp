// Renaming and deleting saved jobs. A delete removes the jobs' file entries, column settings
// and operation records with them, and every input_files row that no job uses any more.
#include "store/DBInterface.h"

#include "model/Localized.h"

namespace quarlo {

int DBInterface::updatePreviousJobs(std::string_view jobID, const std::optional<std::string>& name, bool) {
  if (!name) {
    lastErrorMsg_ = localized("Invalid job ID");
    return -1;
  }
  return execCommand({{"update jobs set name = ? where rowid = ?", {*name, std::string(jobID)}}}, false);
}

int DBInterface::deleteJobSettings(const std::vector<std::string>& jobIDs, bool) {
  if (jobIDs.empty()) return 0;
  // One "?" per id in place of the ids written out, so that an id typed by a user is a
  // value, never SQL.
  std::string placeholders;
  std::vector<SqlValue> ids;
  for (const std::string& id : jobIDs) {
    placeholders += placeholders.empty() ? "?" : ", ?";
    ids.emplace_back(id);
  }
  const std::string list = " (" + placeholders + ")";
  const std::vector<SqlStatement> batch{
      {"delete from jobs where rowid in" + list, ids},
      {"delete from input_file_settings where job_id in" + list, ids},
      {"delete from input_file_column_settings where job_id in" + list, ids},
      {"delete from operations where job_id in" + list, ids},
      {"delete from input_files where rowid not in (select input_file_id from input_file_settings)", {}},
  };
  return execCommand(batch, true);
}

}  // namespace quarlo
