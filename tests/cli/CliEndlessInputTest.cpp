// Inputs of quarlo-cli that never end or never start: a job file or operations file that is a
// FIFO nobody writes to, and a standard input for `grid` far longer than the grid can hold.
// Each must be refused with status 2 at once; the golden cases cannot hold a FIFO or an input
// of hundreds of megabytes, so these run quarlo-cli themselves. Every command is bounded by
// `timeout`, so a quarlo-cli that waits forever fails the test instead of hanging it.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "support/ScratchFolder.h"

namespace quarlo {
namespace {

namespace fs = std::filesystem;
using testing::readWholeFile;

/// Runs quarlo-cli with `arguments` in `folder` (also its QUARLO_HOME), standard error to
/// folder/err; returns its exit status (124 when `timeout` ended it).
int runCli(const fs::path& folder, const std::string& arguments) {
  const std::string command = "cd '" + folder.string() + "' && QUARLO_HOME='" + folder.string() + "' timeout 60 " +
                              QUARLO_CLI_RUNNER + " '" + QUARLO_CLI + "' " + arguments + " 2>err";
  const int wait = std::system(command.c_str());
  return WIFEXITED(wait) ? WEXITSTATUS(wait) : -1;
}

TEST(CliEndlessInput, AJobOrOperationsFileThatIsAFifoIsRefusedAtOnce) {
  testing::ScratchFolder scratch;
  ASSERT_EQ(::mkfifo((scratch / "fifo.json").c_str(), 0600), 0);
  fs::create_directory(scratch / "out");
  const std::string refused = "quarlo-cli: fifo.json: is not a regular file (a pipe or a device is not read)\n";
  for (const char* arguments : {"run fifo.json --output out </dev/null", "describe fifo.json </dev/null",
                                "grid fifo.json </dev/null", "jobs save-grid G fifo.json </dev/null"}) {
    EXPECT_EQ(runCli(scratch.path(), arguments), 2) << arguments;
    EXPECT_EQ(readWholeFile(scratch / "err"), refused) << arguments;
  }
}

TEST(CliEndlessInput, GridInputIsRefusedOnceItPassesWhatTheGridCanHold) {
  testing::ScratchFolder scratch;
  std::ofstream(scratch / "ops.json") << "[]";
  // Sparse, so it costs no disk; far more than the grid's 100,000,000 characters can take.
  constexpr off_t kInputBytes = off_t{1} << 30;
  const fs::path input = scratch / "input.txt";
  std::ofstream{input}.close();
  fs::resize_file(input, kInputBytes);
  // Given as descriptor 7, which shares its read offset with quarlo-cli's standard input: the
  // offset afterwards tells how much quarlo-cli read.
  const int fd = ::open(input.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::dup2(fd, 7), 7);
  EXPECT_EQ(runCli(scratch.path(), "grid ops.json <&7"), 2);
  EXPECT_EQ(readWholeFile(scratch / "err"),
            "quarlo-cli: standard input: longer than the 100000000 characters the clipboard grid holds\n");
  const off_t read = ::lseek(7, 0, SEEK_CUR);
  EXPECT_GT(read, off_t{300000000});
  EXPECT_LT(read, off_t{310000000}) << "standard input was read past the limit";
  ::close(7);
  ::close(fd);
}

}  // namespace
}  // namespace quarlo
