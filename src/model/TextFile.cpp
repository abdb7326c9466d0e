// Whole-file reads and atomic writes over POSIX calls, so that every failure has its errno.
#include "model/TextFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "model/Localized.h"

namespace quarlo {

namespace {

// Takes the error number as an argument so that a caller can save it before cleanup calls such as
// close or unlink, which may change errno.
std::string failure(const std::filesystem::path& path, int errorNumber) {
  return path.string() + ": " + std::strerror(errorNumber);
}

}  // namespace

std::optional<std::string> readWholeFile(const std::filesystem::path& path, std::string& error) {
  // Without O_NONBLOCK, opening a FIFO waits until some other program opens it for writing.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    error = failure(path, errno);
    return std::nullopt;
  }
  // Every refusal after the open goes through here, so the descriptor is closed on each of them.
  // The reason text is built before close runs and may change errno.
  const auto refuse = [&](std::string reason) {
    error = path.string() + ": " + std::move(reason);
    close(fd);
    return std::nullopt;
  };
  struct stat status {};
  // Asks the open descriptor, not the path, so the checks hold for the very file that is read even
  // if the path is renamed meanwhile.
  if (fstat(fd, &status) != 0) return refuse(std::strerror(errno));
  if (S_ISDIR(status.st_mode)) return refuse(std::strerror(EISDIR));
  if (!S_ISREG(status.st_mode)) return refuse(localized("is not a regular file (a pipe or a device is not read)"));
  const std::string tooLarge = localized("is larger than 1 GiB, the most read of a job, operations or defaults file");
  if (static_cast<std::uintmax_t>(status.st_size) > kMaxWholeFileBytes) return refuse(tooLarge);

  std::string content;
  content.reserve(static_cast<std::size_t>(status.st_size));
  char buffer[16384];
  for (;;) {
    const ssize_t count = read(fd, buffer, sizeof buffer);
    if (count == 0) break;
    if (count < 0) {
      if (errno == EINTR) continue;
      return refuse(std::strerror(errno));
    }
    content.append(buffer, static_cast<std::size_t>(count));
    // The size from fstat is only a starting point, as the file can grow; content passes the limit
    // by at most one buffer before this stops it.
    if (content.size() > kMaxWholeFileBytes) return refuse(tooLarge);
  }
  close(fd);
  return content;
}

std::string writeFileAtomically(const std::filesystem::path& path, std::string_view content,
                                mode_t newFileMode) {
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
  // Built by appending: GCC 12 at -O3 warns (wrongly) about "." + string here.
  std::string name = ".";
  // For "/a/job.json" the template is "/a/.job.json.XXXXXX"; mkstemp writes the real name into it.
  // The same folder matters because rename cannot cross file systems.
  name.append(path.filename().string()).append(".XXXXXX");
  std::string temporary = (folder / name).string();
  const int fd = mkstemp(temporary.data());
  if (fd < 0) return failure(path, errno);

  struct stat existing {};
  // The mask drops the file type bits. fchmod then sets the mode exactly, since mkstemp creates
  // the file for its owner only and fchmod ignores the umask.
  const mode_t mode = stat(path.c_str(), &existing) == 0 ? existing.st_mode & 07777 : newFileMode;
  // Holds the first failure; later steps except close are then skipped.
  int errorNumber = fchmod(fd, mode) == 0 ? 0 : errno;
  for (std::size_t written = 0; errorNumber == 0 && written < content.size();) {
    const ssize_t count = write(fd, content.data() + written, content.size() - written);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) errorNumber = errno;
    else written += static_cast<std::size_t>(count);
  }
  // Flushed before the rename, or a crash could leave the new name on incomplete data.
  if (errorNumber == 0 && fsync(fd) != 0) errorNumber = errno;
  if (close(fd) != 0 && errorNumber == 0) errorNumber = errno;
  if (errorNumber == 0 && rename(temporary.c_str(), path.c_str()) != 0) errorNumber = errno;
  if (errorNumber == 0) return {};
  unlink(temporary.c_str());
  return failure(path, errorNumber);
}

}  // namespace quarlo
