// The bookmark stand-in: a JSON text {"path", "device", "inode"} and POSIX checks.
#include "model/Bookmark.h"

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "model/Localized.h"

namespace quarlo::bookmark {

using nlohmann::json;

namespace {

// The three keys are the stored format: create() writes them and resolve() looks for them, so
// renaming one makes bookmarks already saved unresolvable.
constexpr const char* kPath = "path";
constexpr const char* kDevice = "device";
constexpr const char* kInode = "inode";

// Started accesses by path. Access is started and stopped from the main thread and from a
// job run's thread, hence the mutex.
std::mutex accessMutex;
// Keyed by the path's text exactly as passed, so a start and its stop must spell the path alike.
// An entry exists only while its count is above 0.
std::map<std::string, std::size_t> openAccesses;

}  // namespace

BookmarkCreation create(const std::filesystem::path& path) {
  std::error_code failure;
  // Normalising works on the text alone: "/a/x/../b" becomes "/a/b" without looking at the disk.
  // The stat below takes this same result, so the identity saved belongs to the path saved.
  const std::filesystem::path absolute = std::filesystem::absolute(path, failure).lexically_normal();
  if (failure) return {std::nullopt, failure.message()};
  struct stat info {};
  if (stat(absolute.c_str(), &info) != 0) return {std::nullopt, std::strerror(errno)};
  const json record{{kPath, absolute.string()},
                    {kDevice, static_cast<std::uint64_t>(info.st_dev)},
                    {kInode, static_cast<std::uint64_t>(info.st_ino)}};
  // The JSON library checks a string's UTF-8 only when writing it out, so the error surfaces here
  // and not where the record is built.
  try {
    return {record.dump(), {}};
  } catch (const json::type_error&) {
    return {std::nullopt, localized("The path is not valid UTF-8")};
  }
}

BookmarkResolution resolve(std::string_view data) {
  const json record = json::parse(data, nullptr, /*allow_exceptions=*/false);
  // A failed parse gives a discarded value, which is no object. Each contains() must come before
  // its lookup, because indexing a const object by a missing key is undefined.
  const bool wellFormed = record.is_object() && record.contains(kPath) && record[kPath].is_string() &&
                          record.contains(kDevice) && record[kDevice].is_number_unsigned() &&
                          record.contains(kInode) && record[kInode].is_number_unsigned() &&
                          record.size() == 3;
  if (!wellFormed) return {std::nullopt, false, localized("The data is not a bookmark")};
  const std::filesystem::path path = record[kPath].get<std::string>();
  if (!path.is_absolute()) return {std::nullopt, false, localized("The data is not a bookmark")};

  struct stat info {};
  // Both numbers are compared because an inode is unique only within its device.
  const bool stale = stat(path.c_str(), &info) == 0 &&
                     (static_cast<std::uint64_t>(info.st_dev) != record[kDevice].get<std::uint64_t>() ||
                      static_cast<std::uint64_t>(info.st_ino) != record[kInode].get<std::uint64_t>());
  return {path, stale, {}};
}

std::string startAccessing(const std::filesystem::path& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return std::strerror(errno);
  const int wanted = S_ISDIR(info.st_mode) ? R_OK | W_OK | X_OK : R_OK;
  if (access(path.c_str(), wanted) != 0) return std::strerror(errno);
  // Counted only once the checks have passed, so a start that returned a reason must not be
  // followed by a stop: that would end another user's access to the same path.
  std::lock_guard lock(accessMutex);
  ++openAccesses[path.string()];
  return {};
}

void stopAccessing(const std::filesystem::path& path) {
  std::lock_guard lock(accessMutex);
  const auto found = openAccesses.find(path.string());
  if (found == openAccesses.end()) return;
  // After two starts, the first stop leaves 1 and the second erases the entry. A 0 left behind
  // would wrap round at a further stop.
  if (--found->second == 0) openAccesses.erase(found);
}

std::size_t openAccessCount() {
  std::lock_guard lock(accessMutex);
  std::size_t count = 0;
  // Two open starts of one path and one of another give 3.
  for (const auto& [path, accesses] : openAccesses) count += accesses;
  return count;
}

}  // namespace quarlo::bookmark
