// One open connection to the database file, for the length of one store call. It owns every
// statement it prepares and finalizes them all before it closes: a close that meets a
// statement still open returns SQLITE_BUSY and leaves the handle, its transaction and its
// file lock alive, which would block the other program (the desktop application and
// quarlo-cli share the file) until this process ends.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "store/SqlStatement.h"

struct sqlite3;
struct sqlite3_stmt;

namespace quarlo {

class DBConnection {
 public:
  /// Opens (creating when missing) the file at `path`. `openCode()` tells whether it worked.
  explicit DBConnection(const std::string& path);
  ~DBConnection();
  DBConnection(const DBConnection&) = delete;
  DBConnection& operator=(const DBConnection&) = delete;

  /// SQLITE_OK (0) when the file was opened, else SQLite's result code.
  int openCode() const { return openCode_; }

  /// Runs SQL text that carries no outside values (the schema, transaction control),
  /// several statements separated by semicolons. Returns SQLite's result code.
  int exec(std::string_view sql);

  /// Runs one statement with its bound values; each row's values, as texts with NULL as
  /// the empty text, are appended to `rows` when it is given. Statements of the same SQL text
  /// are prepared once per connection, which keeps a batch of thousands of inserts fast.
  int run(const SqlStatement& statement, std::vector<std::string>* rows);

  /// Rolls back a transaction left open by a failed statement; nothing when none is open.
  void rollbackIfOpen();

  /// sqlite3_errmsg of the connection.
  std::string errorMessage() const;
  std::int64_t lastInsertRowID() const;

 private:
  sqlite3_stmt* prepared(const std::string& sql, int& rc);
  static int bind(sqlite3_stmt* statement, const std::vector<SqlValue>& params);

  sqlite3* db_ = nullptr;
  int openCode_ = 0;
  std::unordered_map<std::string, sqlite3_stmt*> statements_;  // finalized in the destructor
};

}  // namespace quarlo
