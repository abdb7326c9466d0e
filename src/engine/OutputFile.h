// The files of a job run's output: the private temporary file each input file is written to,
// the check that an output file name names a file inside the output folder, and the move of
// the temporary file's content into the output folder in the file's write mode.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quarlo {

class JobLog;

/// A fresh temporary file, created exclusively with mode 0600 under a unique name in $TMPDIR
/// (or /tmp when unset), so no other user can plant or read it.
struct TemporaryFile {
  int fd = -1;       // open for writing; below 0 when it could not be made
  std::string path;  // its path, or the pattern tried when it could not be made
  int error = 0;     // errno of the failure
};
TemporaryFile createTemporaryFile();

/// True when `name` names a file inside a folder: not empty, no "/" or NUL, not "." or "..".
bool isPlainFileName(std::string_view name);

/// Copies the content of the temporary file at `temporaryPath` into `outputPath` (appending
/// for write mode 3, replacing otherwise), then removes the temporary file, also when the
/// copy failed. Where a rename gives the same output file (a new file or a plain file of this
/// user with one name, on the temporary file's file system), the temporary file is renamed
/// instead, which copies nothing. Failures are logged. Returns true when the output file was opened (and so
/// belongs in the list of output files).
bool moveTemporaryFile(const std::string& temporaryPath, const std::string& outputPath, std::int64_t mode,
                       JobLog& log);

}  // namespace quarlo
