// The windows of the two operations every pipeline has, the initial (decode and split) and
// the final (join, quote, encode and write) operation, as plain forms: what their controls
// hold, filled from a record and read back into one. Both windows only ever edit.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/IndexSet.h"
#include "model/InputFileRecord.h"
#include "model/OperationRecord.h"
#include "model/WindowDefaults.h"

namespace quarlo {

/// initialOperationsWindow. The separators are held as the combo boxes show them, escaped.
struct InitialOperationForm {
  bool splitContentsIntoLines = false;  // IntArg1 bit 1
  bool splitLinesIntoColumns = false;   // IntArg1 bit 16
  bool removeQuotes = false;            // IntArg1 bit 32
  std::int64_t decodeAsTag = 1;         // IntArg2 through tagForEncodingCode
  std::string lineSeparator;            // Arg1, escaped
  std::string columnSeparator;          // Arg2, escaped

  /// Sets every control from `record`.
  void fill(const OperationRecord& record);
  /// Writes the controls into `record`: bits 1, 16 and 32 of IntArg1 replaced (other bits
  /// kept), IntArg2 the encoding code, Arg1 and Arg2 the decoded separators.
  void readInto(OperationRecord& record) const;
};

/// finalOperationsWindow. The output folder (Arg3) has no control and keeps its value.
struct FinalOperationForm {
  bool addQuotes = false;         // IntArg1 bit 1
  bool addLineSeparator = false;  // IntArg1 bit 2
  std::int64_t encodeAsTag = 1;   // IntArg2 through tagForEncodingCode
  std::string lineSeparator;      // Arg1, escaped
  std::string columnSeparator;    // Arg2, escaped
  std::string fileName;           // Arg4
  bool fileNameEdited = false;    // the user edited the name since the window was filled
  std::int64_t writeModeTag = windowDefaults::outputWriteMode;  // IntArg3: writeMode

  /// Sets every control from `record`; the name counts as not edited.
  void fill(const OperationRecord& record);
  /// Writes the controls into `record`: bits 1 and 2 of IntArg1 replaced (other bits kept),
  /// IntArg2, Arg1, Arg2, Arg4 and IntArg3.
  void readInto(OperationRecord& record) const;
};

/// updateOperationDictionary for the record of one of several selected files. The final
/// window's name field shows the first file's output name: unless the user edited it, each
/// file keeps its own, so the files do not all write one output file.
void updateOperationDictionaryOfOneOfSeveralFiles(OperationRecord& record, const InitialOperationForm& initial,
                                                  const FinalOperationForm& final);

/// Reads the final window into a record of code 901 and the initial window into one of code
/// 101; a record of any other code is left as it is.
void updateOperationDictionary(OperationRecord& record, const InitialOperationForm& initial,
                               const FinalOperationForm& final);

/// The encoding the selected input file's output will be written in, for the preview: the
/// IntArg2 (default 4) of its last operation when exactly one file is selected and its
/// pipeline has at least two records; 4 otherwise.
std::int64_t stringEncodingForSelectedFinalOperation(const std::vector<InputFileRecord>& inputFiles,
                                                     const IndexSet& selectedFileIndexes);

}  // namespace quarlo
