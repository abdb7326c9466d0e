/*
 * Looks up an operation's title and icon by its code in one constant table. The title and icon
 * functions both go through the same binary search, so a code missing from the table gives an
 * empty text from either of them. The table lives as long as the program, so the spans and
 * pointers handed out stay valid and need no freeing.
 */
#include "model/OperationCode.h"

#include <algorithm>
#include <array>

#include "model/Localized.h"

namespace quarlo {

namespace {
// Entries must stay in ascending order of code, because operationInfo searches by halving; an
// entry out of place could be missed, or hide others. Titles are not unique: 301 and 311 are both
// "Trim Column", and 251 and 423 both "Join Lines", so a title cannot be turned back into a code.
constexpr std::array kTable = {
    OperationInfo{op::Initial, "Initial", "split-path"},
    OperationInfo{op::Split, "Split", "split-path"},
    OperationInfo{op::ReplaceCharacter, "Replace Character", "search"},
    OperationInfo{op::SkipLine, "Skip Line", "dance-steps"},
    OperationInfo{op::TrimLine, "Trim Line", "scissors"},
    OperationInfo{op::ReplaceLine, "Replace Line", "search"},
    OperationInfo{op::JoinLines, "Join Lines", "join-lines"},
    OperationInfo{op::TrimColumn, "Trim Column", "scissors"},
    OperationInfo{op::ReplaceColumn, "Replace Column", "search"},
    OperationInfo{op::ReformatColumn, "Reformat Column", "puzzle-piece"},
    OperationInfo{op::TrimCells, "Trim Column", "scissors"},
    OperationInfo{op::ReplaceCells, "Replace Cells", "search"},
    OperationInfo{op::FillCells, "Fill Cells", "paint-roller"},
    OperationInfo{op::SetInitialNumberOfColumns, "Set Initial Number of Columns", "count"},
    OperationInfo{op::RearrangeColumns, "Rearrange Columns", "shuffle"},
    OperationInfo{op::JoinColumns, "Join Columns", "join-columns"},
    OperationInfo{op::SetFinalNumberOfColumns, "Set Final Number of Columns", "count"},
    OperationInfo{op::EditCell, "Edit Cell", "compose"},
    OperationInfo{op::DeleteColumnFromLeft, "Delete Column from the Left", "trash"},
    OperationInfo{op::DeleteColumnFromRight, "Delete Column from the Right", "trash"},
    OperationInfo{op::DeleteLineFromTop, "Delete Line from the Top", "trash"},
    OperationInfo{op::DeleteLineFromBottom, "Delete Line from the Bottom", "trash"},
    OperationInfo{op::DeleteSelectedLines, "Delete Selected Lines", "trash"},
    OperationInfo{op::DeleteSelectedColumns, "Delete Selected Columns", "trash"},
    OperationInfo{op::AddColumnToLeft, "Add Column to the Left", "plus"},
    OperationInfo{op::AddColumnToRight, "Add Column to the Right", "plus"},
    OperationInfo{op::AddLineToTop, "Add Line to the Top", "plus"},
    OperationInfo{op::AddLineToBottom, "Add Line to the Bottom", "plus"},
    OperationInfo{op::MoveColumnLeft, "Move Column Left", "shuffle"},
    OperationInfo{op::MoveColumnRight, "Move Column Right", "shuffle"},
    OperationInfo{op::MoveLineUp, "Move Line Up", "shuffle"},
    OperationInfo{op::MoveLineDown, "Move Line Down", "shuffle"},
    OperationInfo{op::FlipHorizontal, "Flip Horizontal", "repeat"},
    OperationInfo{op::FlipVertical, "Flip Vertical", "repeat"},
    OperationInfo{op::FlipDiagonal, "Flip Diagonal", "repeat"},
    OperationInfo{op::MergeLeft, "Merge Left", "merge"},
    OperationInfo{op::MergeRight, "Merge Right", "merge"},
    OperationInfo{op::MergeUp, "Merge Up", "merge"},
    OperationInfo{op::MergeDown, "Merge Down", "merge"},
    OperationInfo{op::GridJoinLines, "Join Lines", "join-lines"},
    OperationInfo{op::GridJoinColumns, "Join Columns", "join-columns"},
    OperationInfo{op::Final, "Final", "join-path"},
    OperationInfo{op::Join, "Join", "join-path"},
    OperationInfo{op::UndoLast, "Undo Last", "refresh-1"},
};
}  // namespace

std::span<const OperationInfo> operationTable() { return kTable; }

const OperationInfo* operationInfo(std::int64_t code) {
  // Finds the first entry whose code is not below the one asked for, which need not be an equal
  // one.
  const auto it = std::lower_bound(kTable.begin(), kTable.end(), code,
                                   [](const OperationInfo& info, std::int64_t c) { return info.code < c; });
  // Asked for 313, the search stops at 314 and the comparison turns that into nullptr. Asked for
  // 1000, it reaches the end, which must be tested before the entry is read.
  return it != kTable.end() && it->code == code ? &*it : nullptr;
}

std::string operationTitle(std::int64_t code) {
  const OperationInfo* info = operationInfo(code);
  // The table holds the English title, and the translation is looked up at each call.
  return info ? localized(info->title) : std::string();
}

std::string operationIconName(std::int64_t code) {
  const OperationInfo* info = operationInfo(code);
  // The icon name is a resource name, so it is not passed through localized().
  return info ? std::string(info->iconName) : std::string();
}

}  // namespace quarlo
