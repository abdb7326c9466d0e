/*
 * Checks how applicationDataFolder chooses between QUARLO_HOME, XDG_DATA_HOME and HOME, which
 * permissions it gives the folders it makes, and what it returns when none can be made. Each test
 * builds its paths under a ScratchFolder and sets the environment through ScopedEnvironment
 * objects before it calls the function.
 */
#include "model/DataFolder.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "support/ScratchFolder.h"

namespace quarlo {
namespace {

using testing::ScopedEnvironment;
using testing::ScratchFolder;

TEST(DataFolder, FollowsTheEnvironmentInOrder) {
  ScratchFolder scratch;
  const std::string root = scratch.path().string();
  struct Case {
    const char* name;
    std::optional<std::string> quarloHome, xdgDataHome, home;
    std::string expected;
  };
  const Case cases[] = {
      {"QUARLO_HOME wins", root + "/q", root + "/x", root + "/h", root + "/q"},
      {"empty QUARLO_HOME is unset", "", root + "/x", root + "/h", root + "/x/quarlo"},
      {"XDG_DATA_HOME next", std::nullopt, root + "/x", root + "/h", root + "/x/quarlo"},
      {"relative XDG_DATA_HOME ignored", std::nullopt, "rel", root + "/h",
       root + "/h/.local/share/quarlo"},
      {"home last", std::nullopt, std::nullopt, root + "/h", root + "/h/.local/share/quarlo"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All three variables are given in every case, so that values from the machine running the
    // tests cannot decide the result. An empty optional stands for an absent variable, an empty
    // string for one that is present but empty.
    ScopedEnvironment q("QUARLO_HOME", c.quarloHome), x("XDG_DATA_HOME", c.xdgDataHome),
        h("HOME", c.home);
    EXPECT_EQ(applicationDataFolder(), std::filesystem::path(c.expected));
    EXPECT_TRUE(std::filesystem::is_directory(c.expected));
  }
}

TEST(DataFolder, CreatesMissingFoldersPrivateAndKeepsExistingOnes) {
  ScratchFolder scratch;
  const auto existing = scratch / "shared";
  std::filesystem::create_directory(existing);
  // chmod is not subject to the umask, while create_directory is, so the folder starts at exactly
  // 0755 and can be told from the 0700 of new ones.
  chmod(existing.c_str(), 0755);
  ScopedEnvironment q("QUARLO_HOME", (existing / "a" / "b").string());

  const auto folder = applicationDataFolder();
  for (const auto& created : {existing / "a", existing / "a" / "b"}) {
    struct stat info {};
    ASSERT_EQ(stat(created.c_str(), &info), 0) << created;
    EXPECT_EQ(info.st_mode & 0777, 0700u) << created;
  }
  struct stat info {};
  ASSERT_EQ(stat(existing.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0755u);
  EXPECT_EQ(applicationDataFolder(), folder);  // a second call finds it
}

TEST(DataFolder, ReturnsThePathWhenItCannotBeCreated) {
  ScratchFolder scratch;
  // A regular file stands where a parent folder is needed, so creating the folder fails even for
  // root.
  testing::writeWholeFile(scratch / "file", "x");
  const auto blocked = scratch / "file" / "quarlo";
  ScopedEnvironment q("QUARLO_HOME", blocked.string());
  EXPECT_EQ(applicationDataFolder(), blocked);
  EXPECT_FALSE(std::filesystem::exists(blocked));
}

}  // namespace
}  // namespace quarlo
