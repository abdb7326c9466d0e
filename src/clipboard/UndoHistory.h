// UndoHistory: the undo facility of the core, a stack of undo entries and a stack of redo
// entries with the registration rules of UndoFacility. quarlo-cli and the tests use it; the
// desktop window can drive it from its Undo and Redo menu commands.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "clipboard/ClipboardViews.h"

namespace quarlo {

class UndoHistory : public UndoFacility {
 public:
  void registerUndo(std::string actionName, std::function<void()> action) override;
  void removeAllActions() override;

  bool canUndo() const { return !undoEntries_.empty(); }
  bool canRedo() const { return !redoEntries_.empty(); }
  /// The name of the entry Undo (Redo) would run; empty when there is none.
  std::string undoActionName() const;
  std::string redoActionName() const;
  /// Runs the newest undo (redo) entry; false when there is none.
  bool undo();
  bool redo();

 private:
  struct Entry {
    std::string name;
    std::function<void()> action;
  };
  enum class Running { kNothing, kUndo, kRedo };
  std::vector<Entry> undoEntries_;
  std::vector<Entry> redoEntries_;
  Running running_ = Running::kNothing;
};

}  // namespace quarlo
