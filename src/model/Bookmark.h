// Bookmarks remember a file or folder the user chose, in the settings and the job store. A
// bookmark's data is a small JSON text holding the absolute path with the device and inode
// it named when the bookmark was made. Resolving gives the path back; it is reported stale
// when the path now names another file (it was replaced, or moved and another put in its
// place). A path that is gone is not stale: whether the file exists is the caller's own test,
// so its own message ("File does not exist") is shown.
//
// Access is started before a remembered file is used and stopped after; starting checks that
// the path can be read (and, for a folder, written into). The open accesses are counted, so
// tests can check that every start has its stop.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quarlo {

/// The outcome of creating a bookmark: its data, or why there is none.
struct BookmarkCreation {
  std::optional<std::string> data;  // the bookmark data (bytes; a JSON text)
  std::string error;                // why there is no data, when there is none
};

/// The outcome of resolving bookmark data.
struct BookmarkResolution {
  std::optional<std::filesystem::path> path;  // the remembered absolute path
  bool stale = false;  // the path names another file than the one remembered
  std::string error;   // why the data gave no path, when it gave none
};

namespace bookmark {

/// Creates bookmark data for `path` (made absolute against the working folder). Fails when the
/// path names nothing or cannot be examined (with the system's reason), and for a path that
/// is not valid UTF-8, which no settings store can hold as text.
BookmarkCreation create(const std::filesystem::path& path);

/// Resolves bookmark data made by create(). Fails only for data that is not a bookmark.
BookmarkResolution resolve(std::string_view data);

/// Starts access to `path`: returns an empty text when it can be read (a folder: read, written
/// and entered), else the reason. A started access is counted until stopAccessing.
std::string startAccessing(const std::filesystem::path& path);
/// Ends one access started for `path`; a path without a started access is ignored.
void stopAccessing(const std::filesystem::path& path);
/// The number of accesses started and not yet stopped, over all paths.
std::size_t openAccessCount();

}  // namespace bookmark
}  // namespace quarlo
