// What a job run does to the files already in the output folder: nothing but replace or
// append to its own output files whole, and nothing at all where it could not make the new
// output whole (a file it could not read, a full disk, a name that is a link or a FIFO).
#include "engine/OutputFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

#include "RunFixture.h"

namespace quarlo {
namespace {

namespace fs = std::filesystem;
using test::finalRecord;
using test::initialRecord;

std::vector<OperationRecord> linesInto(const std::string& output, std::int64_t mode = 2) {
  return {initialRecord(1, "\n"), finalRecord(output, 0, mode)};
}

mode_t permissionsOf(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

class OutputFiles : public test::RunFixture {
 protected:
  fs::path out() const { return home / "out"; }

  // The job log's errors, each once.
  std::vector<std::string> errors() const {
    std::vector<std::string> texts;
    for (const LogEntry& entry : context.prepLog.entries()) {
      if (entry.level == LogLevel::Error) texts.push_back(entry.text);
    }
    return texts;
  }
};

TEST_F(OutputFiles, TheTemporaryFileIsPrivateUniqueAndInTheOutputFolder) {
  std::optional<TemporaryOutputFile> a(std::in_place, out().string());
  const TemporaryOutputFile b(out().string());
  ASSERT_GE(a->fd(), 0);
  ASSERT_GE(b.fd(), 0);
  EXPECT_NE(a->path(), b.path());
  EXPECT_EQ(fs::path(a->path()).parent_path(), out());
  EXPECT_TRUE(fs::path(a->path()).filename().string().starts_with(kTemporaryFilePrefix));
  EXPECT_EQ(permissionsOf(a->path()), 0600u);
  const std::string path = a->path();
  a.reset();
  EXPECT_FALSE(fs::exists(path)) << "a temporary file that took no place is removed";
  EXPECT_TRUE(temporaryFolderEmpty());
}

// A replaced file keeps its permissions; a new one has 0644 under the umask. The new content
// takes the name's place: a second name of the old file keeps the old content. After a new
// file the next is taken to be new too: one that is not is still replaced or appended to.
TEST_F(OutputFiles, AReplacedFileKeepsItsPermissionsAndANewOneFollowsTheUmask) {
  const mode_t oldMask = ::umask(022);
  test::writeFile(out() / "private.txt", "old");
  fs::permissions(out() / "private.txt", fs::perms(0640));
  test::writeFile(out() / "linked.txt", "old");
  fs::permissions(out() / "linked.txt", fs::perms(0640));
  fs::create_hard_link(out() / "linked.txt", out() / "second-name.txt");
  test::writeFile(out() / "appended.txt", "old");
  fs::permissions(out() / "appended.txt", fs::perms(0600));
  const struct {
    const char* name;
    std::int64_t mode;
    const char* content;
    mode_t permissions;
  } cases[] = {
      {"private.txt", 2, "new", 0640},
      {"new.txt", 2, "new", 0644},
      {"linked.txt", 2, "new", 0640},  // after a new file
      {"new-appended.txt", 3, "new", 0644},
      {"appended.txt", 3, "oldnew", 0600},  // after a new file
      {"new-created.txt", 1, "new", 0644},
  };
  for (const auto& c : cases) addInput(c.name, "new", linesInto(c.name, c.mode));
  runJob();
  ::umask(oldMask);
  for (const auto& c : cases) {
    EXPECT_EQ(output(c.name), c.content) << c.name;
    EXPECT_EQ(permissionsOf(out() / c.name), c.permissions) << c.name;
  }
  EXPECT_EQ(output("second-name.txt"), "old");
  EXPECT_TRUE(errors().empty());
  EXPECT_TRUE(partialFilesLeft().empty());
  EXPECT_TRUE(temporaryFolderEmpty());
}

// A link is not followed, and a FIFO, a folder or a device is not opened: the run logs the
// file's error and goes on with the next file, in every write mode.
TEST_F(OutputFiles, ANameThatIsNotAPlainFileIsNotWrittenThrough) {
  test::writeFile(home / "target.txt", "old");
  fs::create_symlink(home / "target.txt", out() / "link.txt");
  fs::create_symlink(home / "nowhere.txt", out() / "dangling.txt");
  ASSERT_EQ(::mkfifo((out() / "fifo.txt").c_str(), 0644), 0);
  // A reader on the FIFO, so that a run that opens it for writing is not blocked for ever.
  const int reader = ::open((out() / "fifo.txt").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  fs::create_directory(out() / "folder.txt");
  const std::vector<std::string> names = {"link.txt", "dangling.txt", "fifo.txt", "folder.txt"};
  // Each after a new file, which makes the run take the next name to be free as well.
  std::vector<std::string> placed;
  for (const std::int64_t mode : {1, 2, 3}) {
    for (const std::string& name : names) {
      const std::string fresh = "new-" + std::to_string(mode) + "-" + name;
      addInput(fresh, "new", linesInto(fresh, mode));
      placed.push_back((out() / fresh).string());
      addInput(name, "new", linesInto(name, mode));
    }
  }
  addInput("last.txt", "last", linesInto("last.txt"));
  placed.push_back((out() / "last.txt").string());
  runJob();

  std::vector<std::string> expected;
  for (int mode = 1; mode <= 3; ++mode) {
    for (const std::string& name : names) {
      expected.push_back("Output file \"" + (out() / name).string() +
                         "\" must not be a link, a folder or a special file.");
    }
  }
  EXPECT_EQ(errors(), expected);
  EXPECT_EQ(test::readFile(home / "target.txt"), "old");
  EXPECT_TRUE(fs::is_symlink(out() / "link.txt"));
  EXPECT_TRUE(fs::is_symlink(out() / "dangling.txt"));
  EXPECT_FALSE(fs::exists(home / "nowhere.txt"));
  EXPECT_TRUE(fs::is_fifo(out() / "fifo.txt"));
  char byte;
  EXPECT_LE(::read(reader, &byte, 1), 0) << "nothing was written into the FIFO";
  ::close(reader);
  EXPECT_TRUE(fs::is_empty(out() / "folder.txt"));
  EXPECT_EQ(output("last.txt"), "last");
  EXPECT_EQ(context.outputFileURLsArray, placed);
  EXPECT_EQ(logTexts()[logTexts().size() - 2], "Job completed with issues");
  EXPECT_TRUE(partialFilesLeft().empty());
}

// A folder given as input cannot be read, nor a FIFO read again from its start (nor waited
// on for a writer): the output file keeps what it held, in either write mode, and nothing of
// the run is left behind.
TEST_F(OutputFiles, AnInputThatCannotBeReadWholeLeavesItsOutputAsItWas) {
  fs::create_directory(home / "in/folder");
  ASSERT_EQ(::mkfifo((home / "in/fifo").c_str(), 0644), 0);
  struct Case {
    const char* input;
    std::string error;
  } const cases[] = {{"folder", "Could not read from \"" + inPath("folder") + "\" [errno 21]"},
                     {"fifo", "Could not rewind \"" + inPath("fifo") + "\" for reading [errno 29]"}};
  for (const Case& c : cases) {
    for (const std::int64_t mode : {2, 3}) {
      SCOPED_TRACE(std::string(c.input) + " " + std::to_string(mode));
      context.inputFilesArray.clear();
      context.prepLog.clear();
      test::writeFile(out() / "out.txt", "old");
      addRecord(inPath(c.input), linesInto("out.txt", mode));
      // No program writes into the FIFO: the run must not wait for one.
      runJob();
      EXPECT_TRUE(logHas(c.error));
      EXPECT_EQ(output("out.txt"), "old");
      EXPECT_TRUE(context.outputFileURLsArray.empty());
      EXPECT_TRUE(partialFilesLeft().empty());
    }
  }
}

TEST_F(OutputFiles, AnOutputFileThisUserMayNotWriteIsNotReplaced) {
  if (::geteuid() == 0) GTEST_SKIP() << "root may write every file";
  test::writeFile(out() / "out.txt", "old");
  fs::permissions(out() / "out.txt", fs::perms(0444));
  addInput("a.txt", "new", linesInto("out.txt"));
  runJob();
  EXPECT_EQ(errors(), std::vector<std::string>{"Could not open output file \"" + (out() / "out.txt").string() +
                                               "\" for writing [errno 13]"});
  EXPECT_EQ(output("out.txt"), "old");
  EXPECT_TRUE(partialFilesLeft().empty());
}

// The temporary files of a killed run, and only those: this user's, private, older than the
// run and not locked by a run still writing them.
TEST_F(OutputFiles, ARunRemovesTheTemporaryFilesOfEarlierRuns) {
  const std::string prefix(kTemporaryFilePrefix);
  const auto make = [&](const std::string& name, mode_t permissions, bool old) {
    test::writeFile(out() / name, "partial");
    fs::permissions(out() / name, fs::perms(permissions));
    if (old) {
      const auto hourAgo = fs::last_write_time(out() / name) - std::chrono::hours(1);
      fs::last_write_time(out() / name, hourAgo);
    }
  };
  make(prefix + "stale1", 0600, true);
  make(prefix + "stale2", 0600, true);
  make(prefix + "locked", 0600, true);
  make(prefix + "public", 0644, true);
  make(prefix + "future", 0600, false);
  fs::last_write_time(out() / (prefix + "future"), fs::last_write_time(out() / (prefix + "future")) + std::chrono::hours(1));
  make(prefix + "longer-name", 0600, true);
  make("kept.txt", 0600, true);
  fs::create_symlink(out() / (prefix + "stale1"), out() / (prefix + "link00"));
  const int lock = ::open((out() / (prefix + "locked")).c_str(), O_RDONLY);
  ASSERT_EQ(::flock(lock, LOCK_EX), 0);
  addInput("a.txt", "a", linesInto("out.txt"));
  runJob();
  ::close(lock);
  std::vector<std::string> left = partialFilesLeft();
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{prefix + "future", prefix + "link00", prefix + "locked",
                                            prefix + "longer-name", prefix + "public"}));
  EXPECT_TRUE(fs::exists(out() / "kept.txt"));
  EXPECT_EQ(output("out.txt"), "a");
}

// A tmpfs of 1 MiB in the place of the output folder, mounted for the test.
class FullDisk : public OutputFiles {
 protected:
  void SetUp() override {
    if (::mount("tmpfs", out().c_str(), "tmpfs", 0, "size=1m") != 0) {
      GTEST_SKIP() << "a full disk is tested on a small tmpfs, which only root can mount";
    }
    mounted_ = true;
  }
  void TearDown() override {
    if (mounted_) ::umount2(out().c_str(), MNT_DETACH);
  }

  // A file of `bytes` lines of "o" and "n", as input (new) and as the output folder's (old).
  static std::string lines(char c, std::size_t bytes) {
    std::string text;
    while (text.size() + 2 <= bytes) text += std::string(1, c) + "\n";
    text.pop_back();
    return text;
  }

  bool mounted_ = false;
};

// An output that does not fit leaves the old file whole: replaced (the old content is not
// given up for a new one that cannot be written) or appended to (no cut-off tail), also when
// the new lines fit in the temporary file and only the append runs out of room.
TEST_F(FullDisk, AnOutputThatDoesNotFitLeavesTheOldFile) {
  struct Case {
    const char* name;
    std::int64_t mode;
    std::size_t oldBytes, newBytes;
    bool appendFails;  // the error names the output file rather than the temporary file
  } const cases[] = {{"replaced", 2, 100 << 10, 1200 << 10, false},
                     {"appended", 3, 300 << 10, 800 << 10, false},
                     {"appended_beside_the_temporary_file", 3, 300 << 10, 400 << 10, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    context.inputFilesArray.clear();
    context.outputFileURLsArray.clear();
    context.prepLog.clear();
    const std::string old = lines('o', c.oldBytes);
    test::writeFile(out() / "out.txt", old);
    addInput("big.txt", lines('n', c.newBytes), {initialRecord(1, "\n"), finalRecord("out.txt", 2, c.mode)});
    addInput("small.txt", "small", linesInto("small.txt"));
    runJob();
    // Compared as a whole: a difference of such texts is too big to print.
    EXPECT_TRUE(output("out.txt") == old) << output("out.txt").size() << " bytes";
    ASSERT_EQ(errors().size(), 1u);
    const std::string named = c.appendFails ? (out() / "out.txt").string() : (out() / kTemporaryFilePrefix).string();
    // "Could not write to" or, where the disk filled inside one, "... line separator to".
    EXPECT_TRUE(errors()[0].starts_with("Could not write ")) << errors()[0];
    EXPECT_NE(errors()[0].find(" to \"" + named), std::string::npos) << errors()[0];
    EXPECT_TRUE(errors()[0].ends_with("\" [errno 28]")) << errors()[0];
    EXPECT_EQ(output("small.txt"), "small") << "the space is given back for the next file";
    EXPECT_TRUE(context.outputFileURLsArray == std::vector<std::string>{(out() / "small.txt").string()});
    EXPECT_TRUE(partialFilesLeft().empty());
    fs::remove(out() / "small.txt");
  }
}

}  // namespace
}  // namespace quarlo
