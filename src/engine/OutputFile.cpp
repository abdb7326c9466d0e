// Temporary files, output file names and the move into the output folder.
#include "engine/OutputFile.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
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

// Copies the rest of `in` to `out`. The kernel copies between the two files itself where it
// can (no pass through this process, which for a big output is most of the move's cost);
// where it cannot (another file system on an older kernel, a special file), blocks are read
// and written. False when writing failed; errno tells why.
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
    if (n <= 0) return true;
    if (!writeAll(out, block, static_cast<std::size_t>(n))) return false;
  }
}

// The permissions a file created with 0644 gets under this process's umask, as the kernel
// tells it (asking umask() would change it for every thread for a moment); none when unknown.
std::optional<mode_t> createdFileMode() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("Umask:", 0) == 0) return static_cast<mode_t>(0644 & ~std::stoul(line.substr(6), nullptr, 8));
  }
  return std::nullopt;
}

// Puts the temporary file in the output file's place by a rename, which copies nothing,
// where that gives the file the copy would give: a new file (0644 under the umask), or a
// plain file of this user with one name, whose permissions it keeps. Not when appending, nor
// for a link, a device or a file of another user, nor across file systems: false then, and
// the content is copied instead.
bool renameIntoPlace(const std::string& temporaryPath, const std::string& outputPath, std::int64_t mode) {
  if (mode == writeMode::Append || outputPath.empty()) return false;
  std::optional<mode_t> permissions;
  struct stat existing {};
  if (::lstat(outputPath.c_str(), &existing) == 0) {
    if (S_ISREG(existing.st_mode) && existing.st_nlink == 1 && existing.st_uid == ::geteuid()) {
      permissions = existing.st_mode & 07777;
    }
  } else if (errno == ENOENT) {
    permissions = createdFileMode();
  }
  if (!permissions) return false;
  // The temporary file stays private until it has its place: its permissions are set after
  // the rename, on the file itself rather than on a name.
  const int fd = ::open(temporaryPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool moved = ::rename(temporaryPath.c_str(), outputPath.c_str()) == 0;
  if (moved) ::fchmod(fd, *permissions);
  ::close(fd);
  return moved;
}

}  // namespace

TemporaryFile createTemporaryFile() {
  const char* folder = std::getenv("TMPDIR");
  std::string pattern = (folder && *folder) ? folder : "/tmp";
  if (pattern.back() != '/') pattern.push_back('/');
  pattern += "quarlo-XXXXXX";
  TemporaryFile file;
  file.path = pattern;
  file.fd = ::mkstemp(file.path.data());
  if (file.fd < 0) {
    file.error = errno;
    file.path = pattern;
  } else {
    ::fcntl(file.fd, F_SETFD, FD_CLOEXEC);
  }
  return file;
}

bool isPlainFileName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

bool moveTemporaryFile(const std::string& temporaryPath, const std::string& outputPath, std::int64_t mode,
                       JobLog& log) {
  if (renameIntoPlace(temporaryPath, outputPath, mode)) return true;
  bool opened = false;
  const int in = ::open(temporaryPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) {
    log.performAddToImportLog(
        logLevel::Error,
        localizedFormat("Could not open tmp file \"%@\" for reading [errno %d]", {temporaryPath, errno}));
  } else {
    // Create New and Overwrite both replace a file of that name; Append adds to its end.
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (mode == writeMode::Append ? O_APPEND : O_TRUNC);
    const int out = outputPath.empty() ? -1 : ::open(outputPath.c_str(), flags, 0644);
    if (out < 0) {
      log.performAddToImportLog(
          logLevel::Error, localizedFormat("Could not open output file \"%@\" for writing [errno %d]",
                                           {outputPath, outputPath.empty() ? EACCES : errno}));
    } else {
      opened = true;
      // A copy that fails part way would lose output while the run reports success, so it
      // is logged as a write failure of the output file.
      if (!copyContent(in, out)) {
        log.performAddToImportLog(logLevel::Error,
                                  localizedFormat("Could not write to \"%@\" [errno %d]", {outputPath, errno}));
      }
      ::close(out);
    }
    ::close(in);
  }
  if (::unlink(temporaryPath.c_str()) != 0) {
    log.performAddToImportLog(logLevel::Error, localizedFormat("Could not remove tmp file \"%@\" [%@]",
                                                               {temporaryPath, std::strerror(errno)}));
  }
  return opened;
}

}  // namespace quarlo
