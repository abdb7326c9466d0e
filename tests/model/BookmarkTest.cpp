/*
 * Checks bookmarks against real files in a scratch folder, from creation through resolving to
 * access. The data from create() is handed to resolve(), which gives back a path and whether the
 * file there is still the one bookmarked. Starting and stopping access moves a count that outlives
 * a single test, so the tests compare it with a value read beforehand, not with zero.
 */
#include "model/Bookmark.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "support/ScratchFolder.h"

namespace quarlo {
namespace {

using testing::ScratchFolder;
using testing::writeWholeFile;

TEST(Bookmark, ResolvesToTheAbsolutePathAndReportsAReplacedFileStale) {
  ScratchFolder scratch;
  const auto file = scratch / "in.csv";
  writeWholeFile(file, "a,b\n");
  const auto made = bookmark::create(file);
  ASSERT_TRUE(made.data) << made.error;

  auto resolved = bookmark::resolve(*made.data);
  ASSERT_TRUE(resolved.path) << resolved.error;
  EXPECT_EQ(*resolved.path, file);
  EXPECT_FALSE(resolved.stale);

  // A new file renamed over the old one has another inode, as when an editor saves.
  writeWholeFile(scratch / "new.csv", "c,d\n");
  std::filesystem::rename(scratch / "new.csv", file);
  // The same data is resolved again after the rename, so only the file at the path has changed:
  // the path must stay equal while stale turns true.
  resolved = bookmark::resolve(*made.data);
  ASSERT_TRUE(resolved.path);
  EXPECT_EQ(*resolved.path, file);
  EXPECT_TRUE(resolved.stale);

  // A path that is gone still resolves, not stale: the caller reports the missing file.
  std::filesystem::remove(file);
  resolved = bookmark::resolve(*made.data);
  ASSERT_TRUE(resolved.path);
  EXPECT_FALSE(resolved.stale);
}

TEST(Bookmark, RelativePathsAreMadeAbsolute) {
  ScratchFolder scratch;
  std::filesystem::create_directory(scratch / "out");
  // The working directory belongs to the whole process, so it is put back before the first ASSERT,
  // which could leave the test early. Resolving then runs from the old directory, which shows that
  // the path was made absolute on creation.
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(scratch.path());
  const auto made = bookmark::create("./out/../out");
  std::filesystem::current_path(previous);
  ASSERT_TRUE(made.data) << made.error;
  EXPECT_EQ(*bookmark::resolve(*made.data).path, scratch / "out");
}

TEST(Bookmark, CreationFailsForWhatCannotBeRemembered) {
  ScratchFolder scratch;
  EXPECT_EQ(bookmark::create(scratch / "missing").error, "No such file or directory");
  // The byte FF never occurs in UTF-8. The file is really created, so the error must come from its
  // name and not from its absence.
  const auto oddName = scratch / "\xFF.csv";
  writeWholeFile(oddName, "");
  const auto made = bookmark::create(oddName);
  EXPECT_FALSE(made.data);
  EXPECT_EQ(made.error, "The path is not valid UTF-8");
}

TEST(Bookmark, DataThatIsNoBookmarkDoesNotResolve) {
  // From the fourth row on, each is a JSON object with one flaw: no inode, a negative inode, a
  // relative path, a path that is a number, an extra member.
  const char* cases[] = {
      "",
      "not json",
      "[]",
      R"({"path": "/a", "device": 1})",
      R"({"path": "/a", "device": 1, "inode": -2})",
      R"({"path": "a", "device": 1, "inode": 2})",
      R"({"path": 7, "device": 1, "inode": 2})",
      R"({"path": "/a", "device": 1, "inode": 2, "extra": 0})",
  };
  for (const char* data : cases) {
    const auto resolved = bookmark::resolve(data);
    EXPECT_FALSE(resolved.path) << data;
    EXPECT_EQ(resolved.error, "The data is not a bookmark") << data;
  }
}

TEST(Bookmark, AccessNeedsReadingForFilesAndWritingForFolders) {
  ScratchFolder scratch;
  const auto file = scratch / "in.csv";
  const auto folder = scratch / "out";
  writeWholeFile(file, "x");
  std::filesystem::create_directory(folder);
  struct Case {
    std::filesystem::path path;
    mode_t mode;
    std::string error;
  };
  const Case cases[] = {
      {file, 0400, ""},
      {file, 0200, "Permission denied"},
      {folder, 0700, ""},
      {folder, 0500, "Permission denied"},
      {scratch / "missing", 0, "No such file or directory"},
  };
  // Permission bits do not bind root, so as root only the rows that need no refusal run.
  const bool root = geteuid() == 0;
  for (const Case& c : cases) {
    // The missing path has mode 0, so its row runs even as root.
    if (root && !c.error.empty() && c.mode) continue;
    if (c.mode) chmod(c.path.c_str(), c.mode);
    const std::size_t before = bookmark::openAccessCount();
    const std::string error = bookmark::startAccessing(c.path);
    EXPECT_EQ(error, c.error) << c.path << " " << std::oct << c.mode;
    EXPECT_EQ(bookmark::openAccessCount(), before + (error.empty() ? 1 : 0));
    if (error.empty()) bookmark::stopAccessing(c.path);
  }
  chmod(folder.c_str(), 0700);
}

TEST(Bookmark, EveryStartIsCountedUntilItsStop) {
  ScratchFolder scratch;
  const std::size_t before = bookmark::openAccessCount();
  ASSERT_EQ(bookmark::startAccessing(scratch.path()), "");
  ASSERT_EQ(bookmark::startAccessing(scratch.path()), "");
  // Stopping a path that was never started must not use up another path's start: the count stays
  // two above before.
  bookmark::stopAccessing(scratch / "never-started");
  EXPECT_EQ(bookmark::openAccessCount(), before + 2);
  bookmark::stopAccessing(scratch.path());
  bookmark::stopAccessing(scratch.path());
  bookmark::stopAccessing(scratch.path());  // one more than started: ignored
  EXPECT_EQ(bookmark::openAccessCount(), before);
}

}  // namespace
}  // namespace quarlo
