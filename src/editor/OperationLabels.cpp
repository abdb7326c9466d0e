// Label tables as arrays indexed from their first value; a value outside an array is unknown.
#include "editor/OperationLabels.h"

#include <array>
#include <span>

#include "model/Localized.h"

namespace quarlo {

namespace {

// Turns the enumerated numbers kept in operation arguments into localized words. Each public
// function hands label() a table and the number its first entry stands for, and label() does the
// bounds check and the localization. A table position is therefore the meaning of a stored value:
// reordering or inserting entries renames the values of existing records.
constexpr const char* kUnknown = "(Unknown)";

/// The localized entry for `value` of a table whose first entry stands for `firstValue`.
std::string label(std::span<const char* const> table, std::int64_t firstValue, std::int64_t value) {
  // With the write modes, whose first value is 1, mode 3 gives index 2, "Append". Mode 4 gives
  // index 3, which equals the table size, so it is unknown, as is mode 0.
  const std::int64_t i = value - firstValue;
  if (value < firstValue || i >= static_cast<std::int64_t>(table.size())) return localized(kUnknown);
  return localized(table[static_cast<std::size_t>(i)]);
}

// The last entry, value 5, is the type for which OperationWindows::doneRefusal checks the text as
// a regular expression, so the two must stay in step.
constexpr std::array<const char*, 6> kSkipTypes = {
    "If Blank", "If Contains", "Line Numbers", "If Starts With", "If Ends With",
    "If Matches Regular Expression"};
constexpr std::array<const char*, 4> kTrimTypes = {"String", "Characters", "Whitespace",
                                                   "Regular Expression"};
constexpr std::array<const char*, 3> kTrimFrom = {"From Both Sides", "From Start", "From End"};
constexpr std::array<const char*, 2> kReplaceTypes = {"String", "Regular Expression"};
constexpr std::array<const char*, 2> kFillTypes = {"String", "Sequence"};
// The menu examples of the date and time formats: 16 August 2018 at 20:13:01 in New York.
constexpr std::array<const char*, 5> kDateFormats = {"8/16/18", "Aug 16, 2018", "August 2016, 2018",
                                                     "2018-08-16", "2018-08-16 -0400"};
constexpr std::array<const char*, 7> kTimeFormats = {"8:13 PM",  "8:13:01 PM",  "8:13:01 PM EDT",
                                                     "20:13",    "20:13:01",    "20:13 -0400",
                                                     "20:13:01 -0400"};
constexpr std::array<const char*, 3> kInputFileTypes = {"Tab-delimited", "CSV", "Pipe-delimited"};
constexpr std::array<const char*, 3> kOutputFileTypes = {"Tab", "CSV", "Pipe"};
constexpr std::array<const char*, 3> kWriteModes = {"Create New", "Overwrite", "Append"};
constexpr std::array<const char*, 3> kLineEndings = {"OS X / Unix (LF)", "Classic Mac OS (CR)",
                                                     "Windows (CRLF)"};

}  // namespace

// These five value sets count from 0, so 0 is a real choice here and not a missing one.
std::string stringForLineSkipType(std::int64_t type) { return label(kSkipTypes, 0, type); }
std::string stringForTrimType(std::int64_t type) { return label(kTrimTypes, 0, type); }
std::string stringForTrimFromWhere(std::int64_t where) { return label(kTrimFrom, 0, where); }
std::string stringForReplaceType(std::int64_t type) { return label(kReplaceTypes, 0, type); }
std::string stringForFillType(std::int64_t type) { return label(kFillTypes, 0, type); }

std::string stringForReformatAs(std::int64_t reformatAs, std::int64_t format) {
  // The kind has to pick the table first, because format numbers overlap: format 2 is "Aug 16,
  // 2018" as a date but "8:13:01 PM" as a time.
  if (reformatAs == 1) return label(kDateFormats, 1, format);
  if (reformatAs == 2) return label(kTimeFormats, 1, format);
  return localized(kUnknown);
}

// These sets count from 1, so a value of 0 reads as unknown.
std::string stringForInputFileType(std::int64_t type) { return label(kInputFileTypes, 1, type); }
std::string stringForOutputFileType(std::int64_t type) { return label(kOutputFileTypes, 1, type); }
std::string stringForOutputFileWriteMode(std::int64_t mode) { return label(kWriteModes, 1, mode); }
std::string stringForOutputLineEndings(std::int64_t endings) { return label(kLineEndings, 1, endings); }

}  // namespace quarlo
