// One connection per store call; see DBConnection.h.
#include "store/DBConnection.h"

#include <sqlite3.h>

namespace quarlo {

namespace {
// The desktop application and quarlo-cli may write quarlo.db at the same moment; waiting
// this long for the other's lock turns a clash into a short pause instead of a failure.
constexpr int kBusyTimeoutMilliseconds = 5000;
}  // namespace

DBConnection::DBConnection(const std::string& path) {
  openCode_ = sqlite3_open(path.c_str(), &db_);
  if (openCode_ == SQLITE_OK) sqlite3_busy_timeout(db_, kBusyTimeoutMilliseconds);
}

DBConnection::~DBConnection() {
  for (auto& [sql, statement] : statements_) sqlite3_finalize(statement);
  statements_.clear();
  // A handle is returned even when the open failed, and must be closed as well.
  sqlite3_close(db_);
}

int DBConnection::exec(std::string_view sql) {
  std::string text(sql);
  return sqlite3_exec(db_, text.c_str(), nullptr, nullptr, nullptr);
}

sqlite3_stmt* DBConnection::prepared(const std::string& sql, int& rc) {
  if (auto found = statements_.find(sql); found != statements_.end()) {
    rc = SQLITE_OK;
    sqlite3_reset(found->second);
    sqlite3_clear_bindings(found->second);
    return found->second;
  }
  sqlite3_stmt* statement = nullptr;
  rc = sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &statement, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_finalize(statement);
    return nullptr;
  }
  statements_.emplace(sql, statement);
  return statement;
}

int DBConnection::bind(sqlite3_stmt* statement, const std::vector<SqlValue>& params) {
  for (std::size_t i = 0; i < params.size(); ++i) {
    const int position = static_cast<int>(i) + 1;
    int rc;
    if (const auto* number = std::get_if<std::int64_t>(&params[i])) {
      rc = sqlite3_bind_int64(statement, position, *number);
    } else {
      const auto& text = std::get<std::string>(params[i]);
      rc = sqlite3_bind_text(statement, position, text.data(), static_cast<int>(text.size()),
                             SQLITE_TRANSIENT);
    }
    if (rc != SQLITE_OK) return rc;
  }
  return SQLITE_OK;
}

int DBConnection::run(const SqlStatement& statement, std::vector<std::string>* rows) {
  int rc;
  sqlite3_stmt* prepared = this->prepared(statement.sql, rc);
  if (!prepared) return rc;
  rc = bind(prepared, statement.params);
  if (rc != SQLITE_OK) return rc;
  const int columns = sqlite3_column_count(prepared);
  while ((rc = sqlite3_step(prepared)) == SQLITE_ROW) {
    if (!rows) continue;
    for (int c = 0; c < columns; ++c) {
      // The text form SQLite itself gives a row callback: integers as decimal digits.
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(prepared, c));
      rows->emplace_back(text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(prepared, c)))
                              : std::string());
    }
  }
  // Reset at once so that a finished statement holds no read lock while the batch goes on.
  sqlite3_reset(prepared);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

void DBConnection::rollbackIfOpen() {
  if (db_ && sqlite3_get_autocommit(db_) == 0) sqlite3_exec(db_, "rollback transaction", nullptr, nullptr, nullptr);
}

std::string DBConnection::errorMessage() const { return sqlite3_errmsg(db_); }

std::int64_t DBConnection::lastInsertRowID() const { return sqlite3_last_insert_rowid(db_); }

}  // namespace quarlo
