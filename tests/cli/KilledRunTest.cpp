// quarlo-cli run killed over an existing output file, at random moments and at the moment
// the output file first changes: the file is then the old one or the whole new one (with
// Append, the old one and a part of the new lines), never a cut-off file, and nothing of the
// run is left in $TMPDIR, whether that is on the output folder's file system or another (a
// tmpfs). The next run removes the temporary files the killed ones left in the output folder.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/ScratchFolder.h"

namespace quarlo {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using testing::readWholeFile;
using testing::writeWholeFile;

constexpr int kRandomKills = 10;
constexpr int kKillsAtTheChange = 3;
constexpr std::size_t kInputLines = 600000;

std::string inputText() {
  std::string text;
  for (std::size_t i = 0; i < kInputLines; ++i) text += "line " + std::to_string(i) + " of the input\n";
  return text;
}

std::string newOutput() {
  std::string text;
  for (std::size_t i = 0; i < kInputLines; ++i) text += "LINE " + std::to_string(i) + " of the input\n";
  text.pop_back();  // no separator after the last line
  return text;
}

dev_t deviceOf(const fs::path& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? info.st_dev : 0;
}

struct Stamp {
  ino_t inode = 0;
  off_t size = -1;
  timespec modified{};
  bool operator==(const Stamp& o) const {
    return inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec &&
           modified.tv_nsec == o.modified.tv_nsec;
  }
};

Stamp stampOf(const fs::path& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return {};
  return {info.st_ino, info.st_size, info.st_mtim};
}

class KilledRun : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(scratch / "out");
    fs::create_directories(scratch / "home");
    writeWholeFile(scratch / "in.txt", inputText());
  }

  // The job: Replace Line of "line" with "LINE", into out.txt, replaced or (mode 3, with a
  // leading separator) appended.
  void writeJob(int mode) {
    writeWholeFile(scratch / "job.json",
                   "{\"inputFiles\": [{\"FilePath\": \"in.txt\", \"Operations\": ["
                   "{\"Code\": 101, \"IntArg1\": 1, \"Arg1\": \"\\n\"},"
                   "{\"Code\": 203, \"Arg1\": \"line\", \"Arg2\": \"LINE\"},"
                   "{\"Code\": 901, \"IntArg1\": " + std::string(mode == 3 ? "2" : "0") +
                       ", \"IntArg3\": " + std::to_string(mode) + ", \"Arg1\": \"\\n\", \"Arg4\": \"out.txt\"}]}]}");
  }

  pid_t start(const fs::path& tmpdir) {
    const std::string home = "QUARLO_HOME=" + (scratch / "home").string();
    const std::string tmp = "TMPDIR=" + tmpdir.string();
    const std::string job = (scratch / "job.json").string();
    const std::string out = (scratch / "out").string();
    const pid_t pid = ::fork();
    if (pid == 0) {
      const int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, 1);
      ::dup2(null, 2);
      char* const envp[] = {const_cast<char*>(home.c_str()), const_cast<char*>(tmp.c_str()),
                            const_cast<char*>("LC_ALL=C.UTF-8"), nullptr};
      // A runner built for another processor runs under its emulator, found on this PATH.
      const std::string runner = QUARLO_CLI_RUNNER;
      std::vector<char*> argv;
      if (!runner.empty()) argv.push_back(const_cast<char*>(runner.c_str()));
      for (const char* arg : {QUARLO_CLI, "run", job.c_str(), "--output", out.c_str()}) {
        argv.push_back(const_cast<char*>(arg));
      }
      argv.push_back(nullptr);
      ::execvpe(argv[0], argv.data(), envp);
      ::_exit(127);
    }
    return pid;
  }

  static int finish(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
  }

  // A whole run: its exit status, and how long it took.
  std::pair<int, Clock::duration> runWhole(const fs::path& tmpdir) {
    const auto began = Clock::now();
    const int status = finish(start(tmpdir));
    return {status, Clock::now() - began};
  }

  // Kills a run `after` its start, or (none) as soon as out.txt is no longer `old`.
  void runKilled(const fs::path& tmpdir, std::optional<Clock::duration> after, const Stamp& old) {
    const pid_t pid = start(tmpdir);
    if (after) {
      std::this_thread::sleep_for(*after);
    } else {
      int status = 0;
      while (stampOf(scratch / "out/out.txt") == old) {
        if (::waitpid(pid, &status, WNOHANG) == pid) return;  // ended before anyone saw a change
      }
    }
    ::kill(pid, SIGKILL);
    finish(pid);
  }

  std::vector<std::string> partialFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(scratch / "out")) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with(".quarlo-partial-")) names.push_back(name);
    }
    return names;
  }

  // Kills runs over an old output file and checks what each leaves: the old content, or one
  // `acceptable` says a killed run may leave; a whole run leaves `complete`.
  void killRuns(const fs::path& tmpdir, int mode, const std::string& complete,
                const std::function<bool(const std::string&)>& acceptable) {
    writeJob(mode);
    const std::string old = "old content\nof the output file\n";
    writeWholeFile(scratch / "out/out.txt", old);
    const auto [status, duration] = runWhole(tmpdir);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a whole run succeeds";
    std::mt19937 random(12345);
    std::uniform_int_distribution<long long> spread(0, std::chrono::duration_cast<std::chrono::microseconds>(duration).count());
    for (int k = 0; k < kRandomKills + kKillsAtTheChange; ++k) {
      writeWholeFile(scratch / "out/out.txt", old);
      const bool atTheChange = k >= kRandomKills;
      runKilled(tmpdir, atTheChange ? std::nullopt : std::optional<Clock::duration>(std::chrono::microseconds(spread(random))),
                stampOf(scratch / "out/out.txt"));
      const std::string left = readWholeFile(scratch / "out/out.txt");
      EXPECT_TRUE(left == old || acceptable(left))
          << (atTheChange ? "killed at the change" : "killed at random") << ": " << left.size() << " bytes";
      EXPECT_TRUE(fs::is_empty(tmpdir)) << "nothing in $TMPDIR";
    }
    writeWholeFile(scratch / "out/out.txt", old);
    const auto [lastStatus, ignored] = runWhole(tmpdir);
    EXPECT_TRUE(WIFEXITED(lastStatus) && WEXITSTATUS(lastStatus) == 0);
    EXPECT_TRUE(readWholeFile(scratch / "out/out.txt") == complete);
    EXPECT_EQ(partialFiles(), std::vector<std::string>{}) << "a later run removes what killed runs left";
  }

  testing::ScratchFolder scratch;
  const std::string wholeNew = newOutput();
};

// $TMPDIR on another file system than the output folder (the usual tmpfs), and on the same.
TEST_F(KilledRun, LeavesTheOldFileOrTheWholeNewOne) {
  const fs::path shm = "/dev/shm";
  std::vector<fs::path> tmpdirs = {scratch / "tmp"};
  fs::create_directories(scratch / "tmp");
  std::optional<testing::ScratchFolder> elsewhere;
  if (fs::is_directory(shm) && deviceOf(shm) != deviceOf(scratch.path())) {
    const testing::ScopedEnvironment tmp("TMPDIR", shm.string());
    elsewhere.emplace();
    tmpdirs.push_back(elsewhere->path());
  } else {
    std::cerr << "no /dev/shm on another file system: $TMPDIR is tried on the output's file system only\n";
  }
  for (const fs::path& tmpdir : tmpdirs) {
    SCOPED_TRACE(tmpdir.string());
    killRuns(tmpdir, 2, wholeNew, [&](const std::string& left) { return left == wholeNew; });
  }
}

// Appending, a kill can leave a part of the new lines after the old ones, and nothing else.
TEST_F(KilledRun, AppendingLeavesTheOldFileAndAtMostThePartOfTheNewLinesWritten) {
  const fs::path tmpdir = scratch / "tmp";
  fs::create_directories(tmpdir);
  const std::string appended = "old content\nof the output file\n\n" + wholeNew;
  killRuns(tmpdir, 3, appended, [&](const std::string& left) {
    return left.size() <= appended.size() && appended.compare(0, left.size(), left) == 0 &&
           left.size() > appended.size() - wholeNew.size() - 1;
  });
}

}  // namespace
}  // namespace quarlo
