// Saves from other processes: two programs saving the same new names at once (the desktop
// application and quarlo-cli share quarlo.db), and a save killed at random moments. Each
// saving process is a child of the test, so the store is reached exactly as by two programs.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "support/StoreTestSupport.h"

namespace quarlo::test {
namespace {

using K = RecordKey;
using Texts = std::vector<std::string>;
using Clock = std::chrono::steady_clock;

/// Runs `work` in a child process and returns its pid; the child's exit status is 0 when
/// `work` returned true.
template <class Work>
pid_t inChild(Work work) {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(work() ? 0 : 1);
  return pid;
}

/// The exit status of the child, or -1 when it did not exit on its own.
int exitStatusOf(pid_t pid) {
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

/// A store on `file` that logs nowhere and dates every save at one fixed moment.
std::unique_ptr<DBInterface> quietStore(const std::filesystem::path& file) {
  auto store = std::make_unique<DBInterface>("quarlo.db", file);
  store->setLogSink([](const std::string&) {});
  store->setClock([] { return std::chrono::system_clock::time_point{std::chrono::seconds{1527703400}}; });
  return store;
}

using SaveProcessesTest = StoreTest;

TEST_F(SaveProcessesTest, TwoProcessesSavingTheSameNewNamesMakeOneJobEach) {
  constexpr int kNames = 100;
  int gate[2];
  ASSERT_EQ(::pipe(gate), 0);
  const auto saveEveryName = [&] {
    char go;
    if (::read(gate[0], &go, 1) != 1) return false;
    const auto store = quietStore(dbFile());
    for (int i = 0; i < kNames; ++i) {
      const std::vector<InputFileRecord> files{inputFile("/data/shared.csv", {record(101), record(901)}),
                                               inputFile("/data/" + std::to_string(i) + ".csv", {})};
      if (store->saveJobNamed("job " + std::to_string(i), &files, nullptr) != 0) return false;
    }
    return true;
  };
  const pid_t first = inChild(saveEveryName);
  const pid_t second = inChild(saveEveryName);
  ASSERT_EQ(::write(gate[1], "gg", 2), 2);  // both start at once
  EXPECT_EQ(exitStatusOf(first), 0);
  EXPECT_EQ(exitStatusOf(second), 0);
  ::close(gate[0]);
  ::close(gate[1]);

  EXPECT_EQ(raw("select count(*), count(distinct name) from jobs"),
            (Texts{std::to_string(kNames), std::to_string(kNames)}));
  EXPECT_EQ(raw("select count(*), count(distinct file_path) from input_files"),
            (Texts{std::to_string(kNames + 1), std::to_string(kNames + 1)}));
  // Each job holds its two files and the two operations of the first, once.
  EXPECT_EQ(raw("select count(*) from input_file_settings"), Texts{std::to_string(2 * kNames)});
  EXPECT_EQ(raw("select count(*) from operations"), Texts{std::to_string(2 * kNames)});
}

TEST_F(SaveProcessesTest, SaveKilledAtAnyMomentLeavesTheStoreAsBeforeOrAsAfter) {
  const std::vector<InputFileRecord> old{inputFile("/data/a.csv", {record(101), record(901)}),
                                         inputFile("/data/b.csv", {record(101), record(901)})};
  ASSERT_EQ(store->saveJobNamed("existing", &old, nullptr), 0);
  // Big enough that a save takes a while, so that kills land inside it.
  std::vector<InputFileRecord> bigger;
  for (const char* path : {"/data/c.csv", "/data/d.csv", "/data/e.csv"})
    bigger.push_back(
        inputFile(path, std::vector<OperationRecord>(800, record(201, {{K::IntArg1, 3}, {K::Arg1, "x"}}))));
  const auto saveBoth = [&] {
    const auto child = quietStore(dbFile());
    return child->saveJobNamed("existing", &bigger, nullptr) == 0 && child->saveJobNamed("new", &bigger, nullptr) == 0;
  };

  const std::filesystem::path pristine = dbFile().string() + ".pristine";
  std::filesystem::copy_file(dbFile(), pristine);
  const auto restore = [&] { std::filesystem::copy_file(pristine, dbFile(), std::filesystem::copy_options::overwrite_existing); };

  // The states a kill may leave: before the first save, between the two, after both.
  std::vector<Texts> allowed{wholeStore()};
  {
    const auto reference = quietStore(dbFile());
    ASSERT_EQ(reference->saveJobNamed("existing", &bigger, nullptr), 0);
    allowed.push_back(wholeStore());
    ASSERT_EQ(reference->saveJobNamed("new", &bigger, nullptr), 0);
    allowed.push_back(wholeStore());
  }
  restore();
  const auto started = Clock::now();
  ASSERT_EQ(exitStatusOf(inChild(saveBoth)), 0);
  const auto whole = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - started);

  std::mt19937 random(22);
  std::uniform_int_distribution<std::int64_t> moment(0, whole.count());
  for (int round = 0; round < 40; ++round) {
    restore();
    const pid_t saver = inChild(saveBoth);
    std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
    ::kill(saver, SIGKILL);
    exitStatusOf(saver);
    const Texts left = wholeStore();  // the first open rolls back what the kill left open
    EXPECT_NE(std::find(allowed.begin(), allowed.end(), left), allowed.end())
        << "round " << round << ": a killed save left the store half-written";
  }
  std::filesystem::remove(pristine);
}

}  // namespace
}  // namespace quarlo::test
