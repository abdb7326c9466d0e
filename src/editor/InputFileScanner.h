// How a file joins the input files list: its start is sampled to guess the column separator
// (tab, pipe or comma), and a new file gets the default pipeline for that guess. Problems go
// to the job log; a file whose scan fails is still added, with the type it had so far.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/JobLog.h"
#include "model/InputFileRecord.h"
#include "model/OperationRecord.h"

namespace quarlo {

/// File types of input file records.
namespace fileType {
inline constexpr std::int64_t TabDelimited = 1;
inline constexpr std::int64_t CSV = 2;
inline constexpr std::int64_t PipeDelimited = 3;
}  // namespace fileType

/// Bytes of a file's start that a scan looks at.
inline constexpr std::size_t kScanSampleBytes = 16384;

/// Samples the first kScanSampleBytes of `path`, decoded in `encoding`, and sets
/// `detectedFileType`: tab-delimited when the sample holds a tab, else pipe-delimited when it
/// holds "|", else CSV when the path ends in ".csv" in any case, else tab-delimited.
/// `lineEndsInCR` tells whether a CR is left once CR LF and LF CR pairs are counted as one
/// line break. On an open, read or decode failure an error entry is logged and the type is
/// left as it was; an empty file changes nothing and logs nothing. A sample that fills the
/// buffer but ends inside a UTF-8 character is decoded without that incomplete tail, since
/// the cut is ours and not a fault of the file.
void scanFile(const std::string& path, std::int64_t encoding, bool& lineEndsInCR, std::int64_t& detectedFileType,
              JobLog& log);

/// The initial and final operation of a new file of `type`: split into lines at a line feed
/// and (unless `dontAutoSplit`) into columns at a tab, "|" or ",", quotes removed and added
/// for CSV only, decoded and encoded as UTF-8, written in Overwrite mode to `fileName`.
std::vector<OperationRecord> defaultPipeline(std::int64_t type, const std::string& fileName, bool dontAutoSplit);

/// The record of a file being added, without Operations: logs "Scanning", scans `path` as
/// UTF-8 and fills FilePath, FileName (its last component), FileEncoding 4 and FileType.
InputFileRecord scannedInputFileRecord(const std::string& path, JobLog& log);

}  // namespace quarlo
