// Temporary files in the output folder, output file names, and the temporary file taking the
// output file's place.
#include "engine/OutputFile.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <fstream>
#include <optional>

#include "engine/FileSettings.h"
#include "engine/JobLog.h"
#include "model/Localized.h"

namespace quarlo {

namespace {

constexpr std::size_t kCopyBlockSize = 16384;
constexpr std::size_t kKernelCopyChunk = std::size_t{1} << 30;
constexpr std::size_t kUniqueCharacters = 6;  // the XXXXXX of mkostemp
// A file made could be removed by another run's clean-up in the moment before it is locked
// (see createLocked); a new one is made then, a few times at most.
constexpr int kCreateAttempts = 8;

bool writeAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// Copies the rest of `in` to `out` from its file position. The kernel copies between the two
// files itself where it can (no pass through this process); where it cannot, blocks are read
// and written. False when reading or writing failed; errno tells why.
bool copyContent(int in, int out) {
  for (;;) {
    const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, kKernelCopyChunk, 0);
    if (n == 0) return true;
    if (n > 0) continue;
    if (errno == EINTR) continue;
    if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP && errno != EBADF) return false;
    break;  // nothing was copied by this call; the plain copy takes over from here
  }
  char block[kCopyBlockSize];
  for (;;) {
    const ssize_t n = ::read(in, block, sizeof block);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    if (!writeAll(out, block, static_cast<std::size_t>(n))) return false;
  }
}

// A rename that replaces nothing: false with EEXIST when `to` is taken.
bool renameWithoutReplacing(const std::string& from, const std::string& to) {
  return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0;
}

bool syncFile(int fd) {
  while (::fsync(fd) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

void logError(JobLog& log, std::string_view format, std::initializer_list<MessageArg> args) {
  log.performAddToImportLog(LogLevel::Error, localizedFormat(format, args));
}

void logNotAPlainFile(JobLog& log, const std::string& outputPath) {
  logError(log, "Output file \"%@\" must not be a link, a folder or a special file.", {outputPath});
}

bool isTemporaryFileName(std::string_view name) {
  return name.size() == kTemporaryFilePrefix.size() + kUniqueCharacters && name.starts_with(kTemporaryFilePrefix);
}

bool modifiedBefore(const struct ::stat& info, std::chrono::system_clock::time_point when) {
  const auto modified = std::chrono::system_clock::time_point(
      std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::seconds(info.st_mtim.tv_sec) +
                                                                      std::chrono::nanoseconds(info.st_mtim.tv_nsec)));
  return modified < when;
}

}  // namespace

// The kernel tells the umask (asking umask() would change it for every thread for a moment).
mode_t createdFileMode() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("Umask:", 0) == 0) return static_cast<mode_t>(0644 & ~std::stoul(line.substr(6), nullptr, 8));
  }
  return 0644;
}

OutputPlacement OutputPlacement::ofThisProcess() {
  OutputPlacement placement;
  placement.newFileMode = createdFileMode();
  placement.user = ::geteuid();
  placement.group = ::getegid();
  return placement;
}

TemporaryOutputFile::TemporaryOutputFile(const std::string& folder) {
  std::string pattern = folder;
  if (pattern.empty() || pattern.back() != '/') pattern.push_back('/');
  pattern += kTemporaryFilePrefix;
  pattern.append(kUniqueCharacters, 'X');
  for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
    std::string candidate = pattern;
    const int fd = ::mkostemp(candidate.data(), O_CLOEXEC);
    if (fd < 0) {
      error_ = errno;
      path_ = pattern;
      return;
    }
    // The lock tells a clean-up that the file is being written. A clean-up removes a file
    // only while it holds the lock itself, so a file that still has its name once this lock
    // is held keeps it until it is closed.
    int locked;
    do {
      locked = ::flock(fd, LOCK_EX);
    } while (locked != 0 && errno == EINTR);
    struct ::stat info {};
    if (locked == 0 && ::fstat(fd, &info) == 0 && info.st_nlink > 0) {
      fd_ = fd;
      device_ = info.st_dev;
      inode_ = info.st_ino;
      path_ = std::move(candidate);
      return;
    }
    error_ = locked != 0 ? errno : ENOENT;
    ::close(fd);
  }
  path_ = pattern;
}

TemporaryOutputFile::~TemporaryOutputFile() {
  if (fd_ < 0) return;
  ::unlink(path_.c_str());
  close();
}

void TemporaryOutputFile::close() {
  ::close(fd_);
  fd_ = -1;
}

void TemporaryOutputFile::discard(JobLog& log) {
  if (fd_ < 0) return;
  if (::unlink(path_.c_str()) != 0) {
    logError(log, "Could not remove tmp file \"%@\" [%@]", {path_, std::strerror(errno)});
  }
  close();
}

bool TemporaryOutputFile::place(const std::string& outputPath, std::int64_t mode, OutputPlacement& placement,
                                JobLog& log) {
  if (fd_ < 0) return false;
  if (placement.lastWasNew && placement.renameWithoutReplacing && renameIfNew(outputPath, placement)) return true;
  bool placed = false;
  struct ::stat existing {};
  placement.lastWasNew = false;
  if (::lstat(outputPath.c_str(), &existing) == 0) {
    if (!S_ISREG(existing.st_mode)) {
      logNotAPlainFile(log, outputPath);
    } else if (::faccessat(AT_FDCWD, outputPath.c_str(), W_OK, AT_EACCESS) != 0) {
      // A file this user may not write stays as it is, although the folder would let the
      // rename replace it.
      logError(log, "Could not open output file \"%@\" for writing [errno %d]", {outputPath, errno});
    } else {
      placed = mode == writeMode::Append ? appendTo(outputPath, log) : renameTo(outputPath, &existing, placement, log);
    }
  } else if (errno == ENOENT) {
    placed = renameTo(outputPath, nullptr, placement, log);
    placement.lastWasNew = placed;
  } else {
    logError(log, "Could not open output file \"%@\" for writing [errno %d]", {outputPath, errno});
  }
  discard(log);  // after a rename there is nothing left to remove
  return placed;
}

bool TemporaryOutputFile::sync() {
  if (syncError_ < 0) syncError_ = syncFile(fd_) ? 0 : errno;
  return syncError_ == 0;
}

bool TemporaryOutputFile::renameIfNew(const std::string& outputPath, OutputPlacement& placement) {
  // Flushed first, so that the name never stands for a file only partly on the disk; a
  // failure is left for the longer way to report, as it would have.
  if (!sync()) return false;
  if (!renameWithoutReplacing(path_, outputPath)) {
    if (errno == EINVAL || errno == ENOSYS) placement.renameWithoutReplacing = false;
    return false;
  }
  ::fchmod(fd_, placement.newFileMode);
  close();
  return true;
}

bool TemporaryOutputFile::renameTo(const std::string& outputPath, const struct ::stat* existing,
                                   const OutputPlacement& placement, JobLog& log) {
  // Flushed first, so that the name never stands for a file only partly on the disk.
  if (!sync()) {
    logError(log, "Could not write to \"%@\" [errno %d]", {path_, syncError_});
    return false;
  }
  if (existing && (existing->st_uid != placement.user || existing->st_gid != placement.group)) {
    // The owner and group are kept where this user may give them (root may give both, any
    // user a group of its own); where not, the file is this user's.
    if (::fchown(fd_, existing->st_uid, existing->st_gid) != 0) {
      (void)::fchown(fd_, static_cast<uid_t>(-1), existing->st_gid);
    }
  }
  if (::rename(path_.c_str(), outputPath.c_str()) != 0) {
    logError(log, "Could not open output file \"%@\" for writing [errno %d]", {outputPath, errno});
    return false;
  }
  // The file stayed private until it had its place; its permissions are set on the file
  // itself rather than on a name.
  ::fchmod(fd_, existing ? existing->st_mode & 07777 : placement.newFileMode);
  close();
  return true;
}

bool TemporaryOutputFile::appendTo(const std::string& outputPath, JobLog& log) {
  // Not through a link, and never blocked by a FIFO put in the file's place meanwhile.
  const int out = ::open(outputPath.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (out < 0) {
    if (errno == ELOOP) {
      logNotAPlainFile(log, outputPath);
    } else {
      logError(log, "Could not open output file \"%@\" for writing [errno %d]", {outputPath, errno});
    }
    return false;
  }
  bool appended = false;
  struct ::stat info {};
  if (::fstat(out, &info) != 0 || !S_ISREG(info.st_mode)) {
    logNotAPlainFile(log, outputPath);
  } else {
    const off_t oldSize = ::lseek(out, 0, SEEK_END);
    if (oldSize < 0 || ::lseek(fd_, 0, SEEK_SET) < 0 || !copyContent(fd_, out) || !syncFile(out)) {
      const int error = errno;
      // What was added of the new lines is taken off again.
      if (oldSize >= 0) (void)::ftruncate(out, oldSize);
      logError(log, "Could not write to \"%@\" [errno %d]", {outputPath, error});
    } else {
      appended = true;
    }
  }
  ::close(out);
  return appended;
}

void removeStaleTemporaryFiles(const std::string& folder, std::chrono::system_clock::time_point runStart) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  const int folderFd = ::dirfd(dir);
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (!isTemporaryFileName(name)) continue;
    const int fd = ::openat(folderFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct ::stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
        (info.st_mode & 07777) == 0600 && modifiedBefore(info, runStart) && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      // Removed while locked, and only while the name still stands for the file locked.
      struct ::stat named {};
      if (::fstatat(folderFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == info.st_dev &&
          named.st_ino == info.st_ino) {
        ::unlinkat(folderFd, entry->d_name, 0);
      }
    }
    ::close(fd);
  }
  ::closedir(dir);
}

bool isPlainFileName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

}  // namespace quarlo
