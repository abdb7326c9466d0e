// Finds the application's data folder from the environment and creates it on first use.
// Folders are made one level at a time with mode 0700, because the folder holds the job
// store and the job log, which are private to the user; folders that already exist keep
// their own mode.
#include "model/DataFolder.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quarlo {

namespace {

/// The value of an environment variable, or empty when unset or empty.
std::string environmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

/// The user's home folder: $HOME, else the password database's entry.
std::filesystem::path homeFolder() {
  std::string home = environmentValue("HOME");
  if (!home.empty()) return home;
  if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) return entry->pw_dir;
  return "/";
}

std::filesystem::path dataFolderPath() {
  if (std::string home = environmentValue("QUARLO_HOME"); !home.empty()) return home;
  // A relative XDG_DATA_HOME is invalid and must be ignored, so a run does not write into
  // whatever folder it was started from.
  if (std::string xdg = environmentValue("XDG_DATA_HOME"); !xdg.empty() && xdg.front() == '/')
    return std::filesystem::path(xdg) / "quarlo";
  return homeFolder() / ".local" / "share" / "quarlo";
}

/// Creates `folder` and its missing parents with mode 0700; failures are left to the caller's
/// later file operations, which report them with their own message.
void createFolders(const std::filesystem::path& folder) {
  std::filesystem::path partial;
  for (const auto& component : folder) {
    partial /= component;
    if (component.empty() || component == partial.root_path()) continue;
    if (mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) return;
  }
}

}  // namespace

std::filesystem::path applicationDataFolder() {
  std::filesystem::path folder = dataFolderPath();
  struct stat info {};
  if (stat(folder.c_str(), &info) != 0) createFolders(folder);
  return folder;
}

}  // namespace quarlo
