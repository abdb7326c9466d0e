// Helpers shared by the store tests and the editor's Previous Jobs tests, over
// store/DBInterface.h: a fresh private QUARLO_HOME per test with a store set up
// in it, a fixed clock that ticks one second per save, captured diagnostics, and direct SQL
// on the file that does not go through the store (to plant rows and to check what it wrote).
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "store/DBInterface.h"
#include "support/RecordBuilders.h"

namespace quarlo::test {

/// Runs `sql` on its own connection and returns every value as text (NULL as "<null>", so a
/// test can tell it from the empty text).
inline std::vector<std::string> rawQuery(const std::filesystem::path& file, const std::string& sql) {
  std::vector<std::string> values;
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  char* error = nullptr;
  sqlite3_exec(
      db, sql.c_str(),
      [](void* out, int columns, char** texts, char**) {
        auto* list = static_cast<std::vector<std::string>*>(out);
        for (int c = 0; c < columns; ++c) list->emplace_back(texts[c] ? texts[c] : "<null>");
        return 0;
      },
      &values, &error);
  if (error) {
    ADD_FAILURE() << "raw SQL failed: " << error << "\n" << sql;
    sqlite3_free(error);
  }
  sqlite3_close(db);
  return values;
}

class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "quarlo-store-test-XXXXXX").string();
    home_ = ::mkdtemp(pattern.data());
    ::setenv("QUARLO_HOME", home_.c_str(), 1);
    store = std::make_unique<DBInterface>("quarlo.db");
    store->setLogSink([this](const std::string& text) { logged.push_back(text); });
    store->setClock([this] { return nextSaveTime(); });
    ASSERT_EQ(store->setupDatabase(), 0);
  }
  void TearDown() override {
    store.reset();
    std::error_code ignored;
    std::filesystem::remove_all(home_, ignored);
    ::unsetenv("QUARLO_HOME");
  }

  std::filesystem::path dbFile() const { return home_ / "quarlo.db"; }
  std::vector<std::string> raw(const std::string& sql) const { return rawQuery(dbFile(), sql); }
  /// Every row of every table, to compare the whole store before and after a save.
  std::vector<std::string> wholeStore() const {
    std::vector<std::string> all;
    for (const std::string table : {"jobs", "input_files", "input_file_settings", "operations"}) {
      const std::vector<std::string> rows = raw("select '" + table + "', rowid, * from " + table + " order by rowid");
      all.insert(all.end(), rows.begin(), rows.end());
    }
    return all;
  }

  /// 2018-05-30 14:02:11 in New York, plus one second per call.
  std::chrono::system_clock::time_point nextSaveTime() {
    return std::chrono::system_clock::time_point{std::chrono::seconds{1527703331 + ticks_++}};
  }
  void setTicks(long ticks) { ticks_ = ticks; }

  std::unique_ptr<DBInterface> store;
  std::vector<std::string> logged;

 private:
  std::filesystem::path home_;
  long ticks_ = 0;
};

// The store tests write their records and files with the shared builders.
using testing::inputFile;
using testing::record;

/// The rowid of the one job of that name, as the store lists it.
inline std::string jobIDNamed(DBInterface& store, const std::string& name) {
  std::optional<JobLookupRecord> found;
  store.getJobDictionary(found, name);
  return found ? found->rowid : std::string();
}

}  // namespace quarlo::test
