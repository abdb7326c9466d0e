// The label tables of the operation catalogue: the words that name the enumerated values of
// operation arguments (skip types, trim types, write modes, ...) in descriptions, pop-ups
// and job details. Each returns the localized label, or "(Unknown)" for a value it does not
// list, so a record from an older or newer job never leaves a hole in a description.
#pragma once

#include <cstdint>
#include <string>

namespace quarlo {

/// Skip Line types: 0 "If Blank" ... 5 "If Matches Regular Expression".
std::string stringForLineSkipType(std::int64_t type);
/// Trim types: 0 "String", 1 "Characters", 2 "Whitespace", 3 "Regular Expression".
std::string stringForTrimType(std::int64_t type);
/// Trim sides: 0 "From Both Sides", 1 "From Start", 2 "From End".
std::string stringForTrimFromWhere(std::int64_t where);
/// Replace types: 0 "String", 1 "Regular Expression".
std::string stringForReplaceType(std::int64_t type);
/// Fill types of the grid: 0 "String", 1 "Sequence".
std::string stringForFillType(std::int64_t type);
/// The example label of a format number: dates (kind 1) have formats 1 to 5, times (kind 2)
/// formats 1 to 7; every other kind has no label of its own.
std::string stringForReformatAs(std::int64_t reformatAs, std::int64_t format);
/// Input file types: 1 "Tab-delimited", 2 "CSV", 3 "Pipe-delimited".
std::string stringForInputFileType(std::int64_t type);
/// Output file types of saved jobs: 1 "Tab", 2 "CSV", 3 "Pipe".
std::string stringForOutputFileType(std::int64_t type);
/// Write modes: 1 "Create New", 2 "Overwrite", 3 "Append".
std::string stringForOutputFileWriteMode(std::int64_t mode);
/// Line endings of saved jobs: 1 "OS X / Unix (LF)", 2 "Classic Mac OS (CR)", 3 "Windows (CRLF)".
std::string stringForOutputLineEndings(std::int64_t endings);

}  // namespace quarlo
