// The undo and redo stacks. A new action registered outside an undo or a redo starts a new
// branch of history, so it clears the redo entries, as every editor's undo does.
#include "clipboard/UndoHistory.h"

namespace quarlo {

void UndoHistory::registerUndo(std::string actionName, std::function<void()> action) {
  Entry entry{std::move(actionName), std::move(action)};
  if (running_ == Running::kUndo) {
    redoEntries_.push_back(std::move(entry));
    return;
  }
  if (running_ == Running::kNothing) redoEntries_.clear();
  undoEntries_.push_back(std::move(entry));
}

void UndoHistory::removeAllActions() {
  undoEntries_.clear();
  redoEntries_.clear();
}

std::string UndoHistory::undoActionName() const { return undoEntries_.empty() ? std::string() : undoEntries_.back().name; }

std::string UndoHistory::redoActionName() const { return redoEntries_.empty() ? std::string() : redoEntries_.back().name; }

bool UndoHistory::undo() {
  if (undoEntries_.empty() || running_ != Running::kNothing) return false;
  Entry entry = std::move(undoEntries_.back());
  undoEntries_.pop_back();
  running_ = Running::kUndo;
  entry.action();
  running_ = Running::kNothing;
  return true;
}

bool UndoHistory::redo() {
  if (redoEntries_.empty() || running_ != Running::kNothing) return false;
  Entry entry = std::move(redoEntries_.back());
  redoEntries_.pop_back();
  running_ = Running::kRedo;
  entry.action();
  running_ = Running::kNothing;
  return true;
}

}  // namespace quarlo
