// Names of the keys of operation records, input file records, column entries, the run
// dictionary and the user defaults, spelled exactly as they are stored everywhere (job
// files, the job store, the settings). Code uses these constants, never string literals.
#pragma once

namespace quarlo::keys {

// Operation record.
inline constexpr const char* Code = "Code";
inline constexpr const char* IntArg1 = "IntArg1";
inline constexpr const char* IntArg2 = "IntArg2";
inline constexpr const char* IntArg3 = "IntArg3";
inline constexpr const char* IntArg4 = "IntArg4";
inline constexpr const char* IntArg5 = "IntArg5";
inline constexpr const char* Arg1 = "Arg1";
inline constexpr const char* Arg2 = "Arg2";
inline constexpr const char* Arg3 = "Arg3";
inline constexpr const char* Arg4 = "Arg4";
inline constexpr const char* Arg5 = "Arg5";

// Input file record and column entry.
inline constexpr const char* FilePath = "FilePath";
inline constexpr const char* FileName = "FileName";
inline constexpr const char* FileEncoding = "FileEncoding";
inline constexpr const char* FileType = "FileType";
inline constexpr const char* Operations = "Operations";
inline constexpr const char* ExpectedColumnsInLine = "ExpectedColumnsInLine";
inline constexpr const char* ColumnIndex = "ColumnIndex";
inline constexpr const char* ColumnDescriptor = "ColumnDescriptor";

// Run dictionary.
inline constexpr const char* Write = "write";
inline constexpr const char* OutputURL = "OutputURL";

// User defaults read by every run.
inline constexpr const char* DecodeErrorReplacement = "DecodeErrorReplacement";
inline constexpr const char* EncodeErrorReplacement = "EncodeErrorReplacement";

}  // namespace quarlo::keys
