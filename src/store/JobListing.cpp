// The previous jobs list: the newest 200 jobs, all of them or those matching a search by
// name or by date. Date texts sort as texts ("yyyy-MM-dd HH:mm:ss Z"), so a date search for
// "2018-05-30" finds every job saved on or after that day.
#include "store/DBInterface.h"

namespace quarlo {

namespace {
constexpr int kSearchByDate = 2;
}  // namespace

int DBInterface::getPreviousJobs(std::vector<std::string>& rows, int searchType, std::string_view searchString) {
  SqlStatement query{"select rowid, date_last_saved, name, flags, reserved from jobs", {}};
  if (!searchString.empty()) {
    if (searchType == kSearchByDate) {
      query.sql += " where date_last_saved >= ?";
      query.params.emplace_back(std::string(searchString));
    } else {
      // A % or _ the user typed stays a wildcard of LIKE, as in any name search here.
      query.sql += " where name like ?";
      query.params.emplace_back("%" + std::string(searchString) + "%");
    }
  }
  // Jobs saved within one second share a date text; the later row is the newer job.
  query.sql += " order by date_last_saved desc, rowid desc limit 200";
  return getRows(&rows, query);
}

}  // namespace quarlo
