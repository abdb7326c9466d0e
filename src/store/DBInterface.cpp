// The access layer of the job store: where the file is, opening it around each call, running
// statements and collecting rows. See DBInterface.h.
#include "store/DBInterface.h"

#include <sqlite3.h>

#include <iostream>
#include <limits>

#include "model/DataFolder.h"
#include "model/Localized.h"
#include "store/DBConnection.h"

namespace quarlo {

DBInterface& DBInterface::sharedInstance() {
  // A function-local static is created exactly once even when threads race to it.
  static DBInterface instance("quarlo.db");
  return instance;
}

DBInterface::DBInterface(std::string databaseFile)
    : DBInterface(databaseFile, applicationDataFolder() / databaseFile) {}

DBInterface::DBInterface(std::string databaseFile, std::optional<std::filesystem::path> databaseFilePath)
    : databaseFile_(std::move(databaseFile)) {
  if (databaseFilePath) databaseFilePath_ = databaseFilePath->string();
}

void DBInterface::log(const std::string& text) const {
  if (log_) {
    log_(text);
    return;
  }
  std::cerr << text << '\n';
}

std::string DBInterface::lastErrorMessage() const {
  return lastErrorMsg_ ? *lastErrorMsg_ : localized("Unknown error");
}

int DBInterface::execute(const std::function<int(DBConnection&)>& work) {
  if (!databaseFilePath_) {
    log(localizedFormat("Could not find the database resource %@", {databaseFile_}));
    return -1;
  }
  DBConnection connection(*databaseFilePath_);
  if (const int openCode = connection.openCode(); openCode != SQLITE_OK) {
    log(localizedFormat("Could not open the database %@, rc = %d", {*databaseFilePath_, std::int64_t{openCode}}));
    return openCode;
  }
  const int code = work(connection);
  if (code < 0) {
    connection.rollbackIfOpen();
    return code;
  }
  if (code != SQLITE_OK) {
    lastErrorMsg_ = connection.errorMessage();
    log(formatMessage("%s", {*lastErrorMsg_}));
    // Closing with the transaction open would roll it back too, but only once every
    // statement is finalized; rolling back outright leaves nothing to chance.
    connection.rollbackIfOpen();
    return code;
  }
  // The connection is new, so this is the last insert of this very call (0 for none).
  lastRowID_ = connection.lastInsertRowID();
  return code;
}

int DBInterface::execCommand(std::string_view sql) {
  return execute([&](DBConnection& connection) { return connection.exec(sql); });
}

int DBInterface::execCommand(const std::vector<SqlStatement>& statements, bool transaction) {
  return execute([&](DBConnection& connection) {
    int code = transaction ? connection.exec("begin transaction") : SQLITE_OK;
    for (std::size_t i = 0; code == SQLITE_OK && i < statements.size(); ++i)
      code = connection.run(statements[i], nullptr);
    if (code == SQLITE_OK && transaction) code = connection.exec("commit transaction");
    return code;
  });
}

int DBInterface::getRows(std::vector<std::string>* rows, const SqlStatement& query) {
  if (!databaseFilePath_) {
    log(localizedFormat("Could not find the database resource %@", {databaseFile_}));
    return -1;
  }
  if (!rows) {
    log("rows pointer was nil");
    return 0;
  }
  DBConnection connection(*databaseFilePath_);
  if (const int openCode = connection.openCode(); openCode != SQLITE_OK) {
    log(localizedFormat("Could not open the database %@", {*databaseFilePath_}));
    return openCode;
  }
  const int code = connection.run(query, rows);
  if (code != SQLITE_OK) {
    // A file that is not a database, or one locked past the busy timeout, is only found
    // out here; its message is what lets the user tell these apart.
    lastErrorMsg_ = connection.errorMessage();
    log(formatMessage("%s", {*lastErrorMsg_}));
  }
  return code;
}

std::int32_t DBInterface::getNumberWithQuery(const SqlStatement& query) {
  std::vector<std::string> rows;
  rows.reserve(1);
  if (getRows(&rows, query) != SQLITE_OK || rows.empty()) return -1;
  const std::int64_t value = integerValueOfText(rows.front()).value_or(0);
  if (value > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (value < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);
}

}  // namespace quarlo
