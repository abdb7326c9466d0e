// Times the job store on a real file in a private temporary folder: saving a file job of
// 1,000 input files with 20 operation records each (first save, which also adds the 1,000
// input_files rows one by one; and saving over it, where every path is found again), listing
// 200 jobs, and reading the big job back. Prints one line per figure.
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "store/DBInterface.h"

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::vector<quarlo::InputFileRecord> bigJob() {
  std::vector<quarlo::InputFileRecord> files;
  for (int f = 0; f < 1000; ++f) {
    quarlo::InputFileRecord file;
    file.filePath = "/data/monthly/file-" + std::to_string(f) + ".csv";
    file.fileName = "file-" + std::to_string(f) + ".csv";
    for (int o = 0; o < 20; ++o) {
      quarlo::OperationRecord record(o == 0 ? 101 : o == 19 ? 901 : 201);
      record.set(quarlo::RecordKey::Arg1, "text of operation " + std::to_string(o));
      record.set(quarlo::RecordKey::IntArg1, std::int64_t{o});
      file.operations.push_back(record);
    }
    files.push_back(file);
  }
  return files;
}

}  // namespace

int main() {
  std::string pattern = (std::filesystem::temp_directory_path() / "quarlo-store-bench-XXXXXX").string();
  const std::filesystem::path folder = ::mkdtemp(pattern.data());
  quarlo::DBInterface store("quarlo.db", folder / "quarlo.db");
  if (store.setupDatabase() != 0) return 1;
  const auto files = bigJob();

  auto start = Clock::now();
  int rc = store.saveJobNamed("big", &files, nullptr);
  std::printf("save 1000 files x 20 operations, new paths:   %8.1f ms (status %d)\n", millisecondsSince(start), rc);
  start = Clock::now();
  rc = store.saveJobNamed("big", &files, nullptr);
  std::printf("save 1000 files x 20 operations, over itself: %8.1f ms (status %d)\n", millisecondsSince(start), rc);

  const std::vector<quarlo::OperationRecord> grid(5, quarlo::OperationRecord(410));
  for (int j = 0; j < 199; ++j) store.saveJobNamed("grid job " + std::to_string(j), nullptr, &grid);
  std::vector<std::string> rows;
  start = Clock::now();
  rc = store.getPreviousJobs(rows, 0, "");
  std::printf("list 200 jobs:                                %8.1f ms (status %d, %zu texts)\n",
              millisecondsSince(start), rc, rows.size());
  rows.clear();
  start = Clock::now();
  rc = store.getPreviousJobs(rows, 1, "job 1");
  std::printf("search 200 jobs by name:                      %8.1f ms (status %d, %zu texts)\n",
              millisecondsSince(start), rc, rows.size());

  start = Clock::now();
  std::vector<quarlo::SavedFileRecord> saved;
  rc = store.getInputFileSettings(saved, "1");
  std::printf("read back 1000 file entries:                  %8.1f ms (status %d)\n", millisecondsSince(start), rc);
  start = Clock::now();
  std::vector<quarlo::OperationRecord> operations;
  store.getOperations(operations, "1", files[500].filePath);
  std::printf("read back the operations of one file:         %8.1f ms (%zu records)\n", millisecondsSince(start),
              operations.size());

  std::filesystem::remove_all(folder);
  return 0;
}
