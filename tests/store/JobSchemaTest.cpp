// The schema as created at launch: exactly these tables and indexes, and setting up an
// existing store changes nothing in it.
#include <gtest/gtest.h>

#include "support/StoreTestSupport.h"

namespace quarlo::test {
namespace {

// Pins the database layout and checks that setup can be repeated. One test reads the definitions
// back from SQLite's own catalogue and compares them as text, so a changed column, default or
// index shows up here even if the queries still work. The other saves a job, runs setupDatabase
// again on the same store and looks for the job afterwards. Both need the tables to exist already
// when the test body starts.
class JobSchemaTest : public StoreTest {};

TEST_F(JobSchemaTest, MasterHoldsExactlyTheDefinitions) {
  // Triples of type, name and SQL, sorted by type and then name, so indexes precede tables and a
  // new entry must go in at its sorted place. SQLite keeps the statement much as it was written,
  // so spacing and letter case after the opening keywords count too. Columns declared without a
  // type, such as name or arg1, store a value in the kind it was bound with, whereas int columns
  // turn numeric text into integers.
  const std::vector<std::string> expected{
      "index", "indfilecolumnsettings",
      "CREATE INDEX indfilecolumnsettings on input_file_column_settings (job_id, input_file_id)",
      "index", "indfilecolumnsettings2",
      "CREATE UNIQUE INDEX indfilecolumnsettings2 on input_file_column_settings (job_id, input_file_id, column_index)",
      "index", "indfilename", "CREATE INDEX indfilename on input_files (file_name)",
      "index", "indfilepath", "CREATE INDEX indfilepath on input_files (file_path)",
      "index", "indfilesettings",
      "CREATE UNIQUE INDEX indfilesettings on input_file_settings (job_id, input_file_id)",
      "index", "indjobdate", "CREATE INDEX indjobdate on jobs (date_last_saved)",
      "index", "indjobname", "CREATE INDEX indjobname on jobs (name)",
      "index", "indoperations", "CREATE UNIQUE INDEX indoperations on operations (job_id, input_file_id, idx)",
      "table", "input_file_column_settings",
      "CREATE TABLE input_file_column_settings (job_id int not null default 0, input_file_id int not null "
      "default 0, column_index int not null default 0, output_column_index int not null default 0, "
      "replace1_regex not null default '', replace1_with not null default '', replace2_regex not null "
      "default '', replace2_with not null default '', convert_into_type int not null default 0, "
      "date_format int not null default 0, time_format int not null default 0, date_time_date_format int "
      "not null default 0, date_time_time_format int not null default 0, number_of_digits_to_right int "
      "not null default 0, descriptor not null default '', flags int not null default 0, reserved not "
      "null default '')",
      "table", "input_file_settings",
      "CREATE TABLE input_file_settings (job_id int not null default 0, input_file_id int not null default "
      "0, display_order int not null default 0, file_type int not null default 0, file_encoding int not "
      "null default 0, line_numbers_to_skip not null default '', contain_regex not null default '', flags "
      "int not null default 0, reserved not null default '')",
      "table", "input_files",
      "CREATE TABLE input_files (file_name not null default '', file_path null default '', flags int not "
      "null default 0, reserved not null default '')",
      "table", "jobs",
      "CREATE TABLE jobs (name not null default '', date_last_saved not null default '', output_file_type "
      "int not null default 0, output_file_write_mode int not null default 0, output_file_encoding int not "
      "null default 0, output_file_line_endings int not null default 0, output_file_name not null default "
      "'', contain_regex not null default '', add_missing_columns_string not null default '', "
      "invalid_column_string not null default '', line_numbers_to_skip not null default '', flags int not "
      "null default 0, reserved not null default '')",
      "table", "operations",
      "CREATE TABLE operations (job_id int not null default 0, input_file_id int not null default 0, idx "
      "int not null default 0, code int not null default 0, intarg1 int not null default 0, intarg2 int "
      "not null default 0, intarg3 int not null default 0, intarg4 int not null default 0, intarg5 int "
      "not null default 0, arg1 not null default '', arg2 not null default '', arg3 not null default '', "
      "arg4 not null default '', arg5 not null default '', reserved not null default '')",
  };
  // No name filter is applied, so an extra table, index, view or trigger fails the comparison just
  // as a missing one does.
  EXPECT_EQ(raw("select type, name, sql from sqlite_master order by type, name"), expected);
}

TEST_F(JobSchemaTest, SetupOverAnExistingStoreKeepsItsJobs) {
  // This save succeeds before the explicit setup call below, which makes that call a second setup
  // over existing tables.
  ASSERT_EQ(store->saveJobNamed("kept", nullptr, nullptr), 0);
  EXPECT_EQ(store->setupDatabase(), 0);
  // Exactly one row is expected: dropping and recreating the tables would leave none.
  EXPECT_EQ(raw("select name from jobs"), (std::vector<std::string>{"kept"}));
}

}  // namespace
}  // namespace quarlo::test
