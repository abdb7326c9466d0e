// A fuzzed pipeline on a fuzzed input file, run as a job run (on this thread, one thread of
// work) and as a preview run. The input is an operations list in its JSON form (as an
// operations file holds it), a NUL, then the bytes of the input file; the seeds are the
// pipelines and input files of the command-line cases. Nothing may crash, leak or read out
// of bounds, and both runs must end.
//
// Integer arguments are kept to what a user types into a form (at most 100,000 in size):
// beyond that a count such as the number of columns to make only measures how much memory the
// machine has.
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <fstream>

#include "FuzzInput.h"
#include "engine/PrepFiles.h"
#include "model/JobFile.h"
#include "model/MainThreadDispatcher.h"

namespace {

using namespace quarlo;
namespace fs = std::filesystem;

constexpr std::size_t kMaxOperations = 64;
constexpr std::int64_t kMaxArgument = 100000;

class QueueDispatcher : public MainThreadDispatcher {
 public:
  void post(std::function<void()> work) override { queue_.push_back(std::move(work)); }
  void postAndWait(std::function<void()> work) override { work(); }
  void runAll() {
    while (!queue_.empty()) {
      auto work = std::move(queue_.front());
      queue_.pop_front();
      work();
    }
  }

 private:
  std::deque<std::function<void()>> queue_;
};

/// A private folder for the whole fuzzing process: data folder, input, output, temporary files.
const fs::path& scratch() {
  static const fs::path folder = [] {
    std::string pattern = (fs::temp_directory_path() / "quarlo-fuzz-XXXXXX").string();
    const fs::path made = ::mkdtemp(pattern.data());
    for (const char* part : {"docs", "out", "tmp"}) fs::create_directories(made / part);
    ::setenv("TMPDIR", (made / "tmp").c_str(), 1);
    return made;
  }();
  return folder;
}

bool withinForms(const OperationRecord& record) {
  for (RecordKey key : {RecordKey::IntArg1, RecordKey::IntArg2, RecordKey::IntArg3, RecordKey::IntArg4,
                        RecordKey::IntArg5}) {
    const std::int64_t value = record.intValue(key, 0);
    if (value > kMaxArgument || value < -kMaxArgument) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzInput input(data, size);
  const auto operations = parseOperationsFile(input.untilNul(), "pipeline");
  if (!operations.ok() || operations.value->size() > kMaxOperations) return 0;
  for (const OperationRecord& record : *operations.value)
    if (!withinForms(record)) return 0;

  const fs::path& home = scratch();
  const fs::path inputPath = home / "in.txt";
  std::ofstream(inputPath, std::ios::binary | std::ios::trunc) << input.rest();
  InputFileRecord file;
  file.filePath = inputPath.string();
  file.fileName = "in.txt";
  file.operations = *operations.value;

  QueueDispatcher dispatcher;
  {
    PrepContext job{[&home] { return home / "docs"; }};
    job.dispatcher = &dispatcher;
    job.request.runThreads = 1;
    job.inputFilesArray = {file};
    prepFiles(job, RunDictionary{.write = true, .outputURL = (home / "out").string()});
    dispatcher.runAll();
    fuzz::require(!job.runningJob.load(), "the job run did not end");
  }
  {
    PrepContext preview{[&home] { return home / "docs"; }};
    preview.dispatcher = &dispatcher;
    preview.inputFilesArray = {file};
    preview.request.selectedFileIndexes = IndexSet{0};
    prepFiles(preview, RunDictionary{});
    dispatcher.runAll();
  }
  std::error_code ignored;
  for (const auto& entry : fs::directory_iterator(home / "out", ignored)) fs::remove_all(entry.path(), ignored);
  return 0;
}
