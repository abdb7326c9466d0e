// The files of a job run's output: the private temporary file each input file is written to,
// the check that an output file name names a file inside the output folder, and putting the
// finished temporary file in the output file's place in the file's write mode.
//
// The temporary file lives in the output folder itself, so that a replaced output file takes
// its place by a rename: at every moment the output file is the old one or the whole new
// one, whatever stops the run (a kill, a full disk, a failed read). Appending adds the new
// lines at the end and cuts the file back to its old length when that fails.
#pragma once

#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace quarlo {

class JobLog;

/// What placing output files needs to know of this process, asked once for a run (each is a
/// kernel call, which a run of many small files would otherwise make for every file), and
/// what the run learns as it goes: whether the last output file placed was new. In a folder
/// being filled with new files the next one most likely is too, so it is moved into its
/// place at once, by a rename that never replaces a file, rather than first asking whether
/// the name is taken; only a name found taken goes the longer way.
struct OutputPlacement {
  /// This process's view: the permissions of a new file (see createdFileMode), its user and
  /// group.
  static OutputPlacement ofThisProcess();

  mode_t newFileMode = 0644;
  uid_t user = 0;
  gid_t group = 0;
  bool lastWasNew = false;            // the last output file placed did not exist before
  bool renameWithoutReplacing = true;  // the folder's file system can rename so
};

/// What the names of the temporary files begin with; six characters follow. A run removes
/// those its earlier runs left behind (see removeStaleTemporaryFiles).
inline constexpr std::string_view kTemporaryFilePrefix = ".quarlo-partial-";

/// A fresh temporary file in the output folder, created exclusively with mode 0600 under a
/// unique name, so no other user can plant or read it, and locked while it is open, so that
/// another run's clean-up passes it over. Unless it took the output file's place, it is
/// removed when the object goes (also when the run thread leaves a file by an exception).
class TemporaryOutputFile {
 public:
  /// Creates the file in `folder`; fd() is below 0 when that failed.
  explicit TemporaryOutputFile(const std::string& folder);
  ~TemporaryOutputFile();
  TemporaryOutputFile(const TemporaryOutputFile&) = delete;
  TemporaryOutputFile& operator=(const TemporaryOutputFile&) = delete;

  int fd() const { return fd_; }
  /// The file's device and inode: what the output file's name stands for once it is placed.
  dev_t device() const { return device_; }
  ino_t inode() const { return inode_; }
  /// Its path, or the pattern tried when it could not be made.
  const std::string& path() const { return path_; }
  /// errno of the failure to make it.
  int error() const { return error_; }

  /// Puts the content written so far in the place of the output file at `outputPath`: a new
  /// or replaced file takes the temporary file's place by a rename (a replaced file keeps its
  /// permissions and, where this user may give them, its owner and group); write mode 3
  /// appends the content to an existing file. An output path that names a link, a folder or
  /// a special file is not written through. Every failure is logged and leaves the output
  /// file as it was. A new file gets the placement's newFileMode. Returns true when the
  /// output file got the new content.
  bool place(const std::string& outputPath, std::int64_t mode, OutputPlacement& placement, JobLog& log);

  /// Makes the content written so far durable, once: a later call, or place(), tells how the
  /// first went (a failed flush is reported by the kernel once, so it is not asked again).
  /// May be called before place(), on another thread than the one writing, once writing is
  /// done.
  bool sync();

  /// Removes the file, whose content is not to be used (its input could not be read whole,
  /// or writing it failed); a failure to remove it is logged.
  void discard(JobLog& log);

 private:
  /// Appends the content to the existing regular file at `outputPath`.
  bool appendTo(const std::string& outputPath, JobLog& log);
  /// Renames the file to `outputPath`, which is new, or an existing regular file described
  /// by `existing`.
  bool renameTo(const std::string& outputPath, const struct ::stat* existing, const OutputPlacement& placement,
                JobLog& log);
  /// Renames the file to `outputPath` when no file has that name; false, with nothing done,
  /// when one has (or the file system cannot tell).
  bool renameIfNew(const std::string& outputPath, OutputPlacement& placement);
  /// Closes the file, which releases its lock.
  void close();

  int fd_ = -1;
  dev_t device_ = 0;
  ino_t inode_ = 0;
  std::string path_;
  int error_ = 0;
  int syncError_ = -1;  // -1 before sync(), then its errno, 0 when it succeeded
};

/// The permissions a file created with 0644 gets under this process's umask; 0644 when
/// unknown. Asking costs a read of the process's status, so a run asks once, at its start.
mode_t createdFileMode();

/// Removes the temporary files an earlier run left in `folder` (a kill, a crash): the files
/// named with kTemporaryFilePrefix and six characters that belong to this user, still have
/// mode 0600, were last written before `runStart` and are not locked by a run writing them.
/// Nothing else is touched; failures are passed over.
void removeStaleTemporaryFiles(const std::string& folder, std::chrono::system_clock::time_point runStart);

/// True when `name` names a file inside a folder: not empty, no "/" or NUL, not "." or "..".
bool isPlainFileName(std::string_view name);

}  // namespace quarlo
