// The schema of the job store and its creation at launch. No table declares a primary key:
// the implicit rowid is the job id, the input file id and the file entry id. Columns declared
// int hold integers; columns with no declared type hold texts. The definitions are kept as
// they were first written, because older files were created with exactly these.
#include "store/DBInterface.h"

#include <sqlite3.h>

#include "model/Localized.h"

namespace quarlo {

namespace {

constexpr const char* kCreateSchema =
    "begin immediate transaction;\n"
    "create table if not exists jobs (name not null default '', date_last_saved not null default '', "
    "output_file_type int not null default 0, output_file_write_mode int not null default 0, "
    "output_file_encoding int not null default 0, output_file_line_endings int not null default 0, "
    "output_file_name not null default '', contain_regex not null default '', "
    "add_missing_columns_string not null default '', invalid_column_string not null default '', "
    "line_numbers_to_skip not null default '', flags int not null default 0, reserved not null default '');\n"
    "create index if not exists indjobname on jobs (name);\n"
    "create index if not exists indjobdate on jobs (date_last_saved);\n"
    "create table if not exists input_files (file_name not null default '', file_path null default '', "
    "flags int not null default 0, reserved not null default '');\n"
    "create index if not exists indfilename on input_files (file_name);\n"
    "create index if not exists indfilepath on input_files (file_path);\n"
    "create table if not exists input_file_settings (job_id int not null default 0, "
    "input_file_id int not null default 0, display_order int not null default 0, "
    "file_type int not null default 0, file_encoding int not null default 0, "
    "line_numbers_to_skip not null default '', contain_regex not null default '', "
    "flags int not null default 0, reserved not null default '');\n"
    "create unique index if not exists indfilesettings on input_file_settings (job_id, input_file_id);\n"
    "create table if not exists input_file_column_settings (job_id int not null default 0, "
    "input_file_id int not null default 0, column_index int not null default 0, "
    "output_column_index int not null default 0, replace1_regex not null default '', "
    "replace1_with not null default '', replace2_regex not null default '', "
    "replace2_with not null default '', convert_into_type int not null default 0, "
    "date_format int not null default 0, time_format int not null default 0, "
    "date_time_date_format int not null default 0, date_time_time_format int not null default 0, "
    "number_of_digits_to_right int not null default 0, descriptor not null default '', "
    "flags int not null default 0, reserved not null default '');\n"
    "create index if not exists indfilecolumnsettings on input_file_column_settings (job_id, input_file_id);\n"
    "create unique index if not exists indfilecolumnsettings2 on input_file_column_settings "
    "(job_id, input_file_id, column_index);\n"
    "create table if not exists operations (job_id int not null default 0, "
    "input_file_id int not null default 0, idx int not null default 0, code int not null default 0, "
    "intarg1 int not null default 0, intarg2 int not null default 0, intarg3 int not null default 0, "
    "intarg4 int not null default 0, intarg5 int not null default 0, arg1 not null default '', "
    "arg2 not null default '', arg3 not null default '', arg4 not null default '', "
    "arg5 not null default '', reserved not null default '');\n"
    "create unique index if not exists indoperations on operations (job_id, input_file_id, idx);\n"
    "commit transaction;";

}  // namespace

int DBInterface::setupDatabase() {
  // The probe reads the file before anything is created in it. When it cannot be read (not
  // a database, locked past the timeout, no permission), that failure is the answer: the
  // launch then says the store is unusable instead of every later save failing unseen.
  std::vector<std::string> rows;
  const int probe = getRows(&rows, {"select count(*) from sqlite_master where type = 'table'", {}});
  if (probe != SQLITE_OK) return probe;
  const int rc = execCommand(kCreateSchema);
  if (rc != SQLITE_OK)
    log(localizedFormat("setupDatabase: could not create the main tables, rc = %d", {std::int64_t{rc}}));
  return rc;
}

}  // namespace quarlo
