// The arguments of each operation, read from its record once into a typed struct per family
// of operations that share a shape. Every argument keeps whether the record had it: an
// integer argument is nullopt when its key is absent or holds no integer value, a text
// argument when its key is absent. What an absent argument stands for is not decided here:
// the run, the descriptions, the operation windows and the job store each read some of them
// differently (a Final without a file name is described as writing "output.txt" and run as
// having no name), so each of them applies its own table of defaults to these structs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "model/OperationRecord.h"

namespace quarlo {

using IntArgument = std::optional<std::int64_t>;
using TextArgument = std::optional<std::string>;

/// The text of a text argument, the empty text when absent: the reading rule of every text
/// argument whose reader names no other default.
inline std::string orEmpty(const TextArgument& text) { return text.value_or(std::string()); }

/// Write modes of the final operation (IntArg3).
namespace writeMode {
inline constexpr std::int64_t CreateNew = 1;
inline constexpr std::int64_t Overwrite = 2;
inline constexpr std::int64_t Append = 3;
}  // namespace writeMode

/// What Reformat Column (IntArg2) reformats a value as.
namespace reformatAs {
inline constexpr std::int64_t Date = 1;
inline constexpr std::int64_t Time = 2;
inline constexpr std::int64_t DateTime = 3;
inline constexpr std::int64_t Integer = 4;
inline constexpr std::int64_t Number = 5;
}  // namespace reformatAs

/// Initial (101), and the grid's Split (102), which splits as the initial operation does.
struct InitialArguments {
  IntArgument flags;              // IntArg1: flag::SplitLines, SplitColumns, RemoveQuotes
  IntArgument encoding;           // IntArg2: decode as (Initial only)
  TextArgument lineSeparator;     // Arg1, already unescaped
  TextArgument columnSeparator;   // Arg2, already unescaped

  static InitialArguments read(const OperationRecord& record);
  bool operator==(const InitialArguments&) const = default;
};

/// Final (901), and the grid's Join (902), which joins as the final operation does.
struct FinalArguments {
  IntArgument flags;              // IntArg1: flag::AddQuotes, LeadingSeparator; the grid's add quotes
  IntArgument encoding;           // IntArg2: encode as (Final only)
  IntArgument writeMode;          // IntArg3: writeMode above (Final only)
  TextArgument lineSeparator;     // Arg1, already unescaped
  TextArgument columnSeparator;   // Arg2, already unescaped
  TextArgument outputFolder;      // Arg3: only ever shown, never run
  TextArgument fileName;          // Arg4: the output file name, without folder

  static FinalArguments read(const OperationRecord& record);
  bool operator==(const FinalArguments&) const = default;
};

/// Replace Character (150). Its IntArg1 is written as 0 and never read.
struct ReplaceCharacterArguments {
  IntArgument kind;               // IntArg2: 0 listed characters, 1 control characters, 2 uncommon
  TextArgument characters;        // Arg1: the character list, escapes unexpanded
  TextArgument replacement;       // Arg2

  static ReplaceCharacterArguments read(const OperationRecord& record);
  bool operator==(const ReplaceCharacterArguments&) const = default;
};

/// Skip Line (201), Trim Line (202) and Replace Line (203).
struct LineEditArguments {
  IntArgument flags;              // IntArg1: flag::CaseSensitive
  IntArgument type;               // IntArg2: skip type, trim what, or replace type
  IntArgument fromWhere;          // IntArg3: Trim Line's side
  TextArgument text;              // Arg1: what to skip on, trim or find
  TextArgument replacement;       // Arg2: Replace Line's text put instead

  static LineEditArguments read(const OperationRecord& record);
  bool operator==(const LineEditArguments&) const = default;
};

/// Trim Column (301), Replace Column (302) and Reformat Column (303), and the grid's Trim
/// Column (311) and Replace Cells (312), which hold a cell string where the others hold a
/// column list.
struct ColumnEditArguments {
  IntArgument flags;              // IntArg1: flag::CaseSensitive; Reformat's flag::UseReplacementText
  IntArgument type;               // IntArg2: trim what, replace type, or reformat as
  IntArgument fromWhereOrFormat;  // IntArg3: Trim's side; Reformat's date or time format
  IntArgument timeFormat;         // IntArg4: Reformat's time format of a date-time
  IntArgument digits;             // Arg5, read as an integer: Reformat's digits after the point
  TextArgument columns;           // Arg1: the column list, or the grid's cell string
  TextArgument text;              // Arg2: what Trim trims, what Replace finds, what Reformat puts
                                  // for a value it cannot read
  TextArgument replacement;       // Arg3: Replace's text put instead

  static ColumnEditArguments read(const OperationRecord& record);
  bool operator==(const ColumnEditArguments&) const = default;
};

/// Join Lines (251).
struct JoinLinesArguments {
  IntArgument count;              // IntArg1: lines joined into one
  TextArgument separator;         // Arg1: put between them

  static JoinLinesArguments read(const OperationRecord& record);
  bool operator==(const JoinLinesArguments&) const = default;
};

/// Join Columns (353) and Rearrange Columns (352).
struct ColumnOrderArguments {
  TextArgument columns;           // Arg1: the groups of Join Columns, the new order of Rearrange
  TextArgument separator;         // Arg2: Join Columns' text between joined columns

  static ColumnOrderArguments read(const OperationRecord& record);
  bool operator==(const ColumnOrderArguments&) const = default;
};

/// Set Initial (351) and Set Final Number of Columns (361).
struct ColumnCountArguments {
  IntArgument count;              // IntArg1: the required number of columns
  TextArgument text;              // Arg1: the text of added columns

  static ColumnCountArguments read(const OperationRecord& record);
  bool operator==(const ColumnCountArguments&) const = default;
};

/// The grid's Fill Cells (314).
struct FillCellsArguments {
  IntArgument type;               // IntArg1: 0 a text, 1 a sequence "start,step"
  TextArgument text;              // Arg1
  TextArgument cells;             // Arg2: the cell string

  static FillCellsArguments read(const OperationRecord& record);
  bool operator==(const FillCellsArguments&) const = default;
};

/// The grid's structural operations (401 to 424).
struct GridArguments {
  IntArgument row;                // IntArg1: Edit Cell's line, 0-based
  IntArgument column;             // IntArg2: Edit Cell's column, 0-based
  TextArgument text;              // Arg1: Edit Cell's text, Merge's joiner, the count of the grid's
                                  // Join Lines and Join Columns; the line or column list of
                                  // Delete Selected and Move
  TextArgument list;              // Arg2: Merge's line or column list

  static GridArguments read(const OperationRecord& record);
  bool operator==(const GridArguments&) const = default;
};

}  // namespace quarlo
