// The table of operation codes with the title and icon image name the user sees for each.
// Codes are grouped by hundreds: 1xx initial and character level, 2xx line level, 3xx column
// level, 4xx grid structure, 9xx final, grid join and undo. Every layer names an operation
// through this one table (the catalogue adds descriptions on top of it).
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace quarlo {

namespace op {
inline constexpr std::int64_t Initial = 101;
inline constexpr std::int64_t Split = 102;
inline constexpr std::int64_t ReplaceCharacter = 150;
inline constexpr std::int64_t SkipLine = 201;
inline constexpr std::int64_t TrimLine = 202;
inline constexpr std::int64_t ReplaceLine = 203;
inline constexpr std::int64_t JoinLines = 251;
inline constexpr std::int64_t TrimColumn = 301;
inline constexpr std::int64_t ReplaceColumn = 302;
inline constexpr std::int64_t ReformatColumn = 303;
inline constexpr std::int64_t TrimCells = 311;
inline constexpr std::int64_t ReplaceCells = 312;
inline constexpr std::int64_t FillCells = 314;
inline constexpr std::int64_t SetInitialNumberOfColumns = 351;
inline constexpr std::int64_t RearrangeColumns = 352;
inline constexpr std::int64_t JoinColumns = 353;
inline constexpr std::int64_t SetFinalNumberOfColumns = 361;
inline constexpr std::int64_t EditCell = 401;
inline constexpr std::int64_t DeleteColumnFromLeft = 402;
inline constexpr std::int64_t DeleteColumnFromRight = 403;
inline constexpr std::int64_t DeleteLineFromTop = 404;
inline constexpr std::int64_t DeleteLineFromBottom = 405;
inline constexpr std::int64_t DeleteSelectedLines = 406;
inline constexpr std::int64_t DeleteSelectedColumns = 407;
inline constexpr std::int64_t AddColumnToLeft = 408;
inline constexpr std::int64_t AddColumnToRight = 409;
inline constexpr std::int64_t AddLineToTop = 410;
inline constexpr std::int64_t AddLineToBottom = 411;
inline constexpr std::int64_t MoveColumnLeft = 412;
inline constexpr std::int64_t MoveColumnRight = 413;
inline constexpr std::int64_t MoveLineUp = 414;
inline constexpr std::int64_t MoveLineDown = 415;
inline constexpr std::int64_t FlipHorizontal = 416;
inline constexpr std::int64_t FlipVertical = 417;
inline constexpr std::int64_t FlipDiagonal = 418;
inline constexpr std::int64_t MergeLeft = 419;
inline constexpr std::int64_t MergeRight = 420;
inline constexpr std::int64_t MergeUp = 421;
inline constexpr std::int64_t MergeDown = 422;
inline constexpr std::int64_t GridJoinLines = 423;
inline constexpr std::int64_t GridJoinColumns = 424;
inline constexpr std::int64_t Final = 901;
inline constexpr std::int64_t Join = 902;
inline constexpr std::int64_t UndoLast = 999;
}  // namespace op

struct OperationInfo {
  std::int64_t code;
  const char* title;     // English title, looked up through localized() when shown
  const char* iconName;  // image resource name; selected rows use "white-" + iconName
};

/// Every code of the table, in code order.
std::span<const OperationInfo> operationTable();
/// The entry of `code`, or nullptr for a code not in the table.
const OperationInfo* operationInfo(std::int64_t code);
/// The localized title of `code`; the empty text for a code not in the table.
std::string operationTitle(std::int64_t code);
/// The icon image name of `code`; the empty text for a code not in the table.
std::string operationIconName(std::int64_t code);

}  // namespace quarlo
