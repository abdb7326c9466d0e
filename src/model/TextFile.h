// Whole-file reads and atomic whole-file writes, for the small JSON files of the core (job
// files, operations files, the defaults file of quarlo-cli). Errors come back as texts that
// name the file and say what failed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <sys/types.h>

namespace quarlo {

/// The most bytes a whole-file read takes: far beyond any job file written by hand or by a
/// program, and small enough that a mistaken path cannot exhaust memory.
inline constexpr std::uintmax_t kMaxWholeFileBytes = std::uintmax_t{1} << 30;  // 1 GiB

/// The bytes of the file at `path`, or nullopt with `error` set ("<path>: <reason>"). Only a
/// regular file is read: a folder, a FIFO (which would wait for a writer) or a device (such
/// as /dev/zero, which never ends) is refused at once, and so is a file of more than
/// kMaxWholeFileBytes, also one that grows past it while it is read.
std::optional<std::string> readWholeFile(const std::filesystem::path& path, std::string& error);

/// Replaces the file at `path` with `content` so that a reader sees the old file or the new
/// one, never a part: the bytes go to a private temporary file in the same folder, which is
/// flushed to disk and renamed over `path`. An existing file keeps its permission bits; a new
/// one gets `newFileMode`. Returns an empty text on success, else "<path>: <reason>"; on
/// failure the old file is untouched and the temporary file removed.
std::string writeFileAtomically(const std::filesystem::path& path, std::string_view content,
                                mode_t newFileMode);

}  // namespace quarlo
