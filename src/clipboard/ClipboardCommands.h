// The clipboard data window's menu commands: when each is enabled, the record each builds
// from the selection and the user defaults, the checks some make before a record exists, and
// the one-field prompt of the join and merge commands. Every record goes through the
// workspace's performClipboardDataOperation, so only the last command can be undone.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "clipboard/ClipboardViews.h"
#include "clipboard/ClipboardWorkspace.h"
#include "model/UserDefaults.h"

namespace quarlo {

/// What the prompt asks for and what it performs when confirmed.
struct ClipboardPrompt {
  std::string defaultsKey;  // where the typed text is remembered (JoinRows, JoinColumns, MergeString)
  std::string prompt;       // the alert's message
  std::string information;  // its informative text; empty for none
  std::int64_t code = 0;    // the operation performed with the typed text as Arg1
  std::string arg2;         // the extra argument, taken when the command was chosen
  std::string initialText;  // the field's text when the prompt opens
};

class ClipboardCommands {
 public:
  ClipboardCommands(ClipboardWorkspace& workspace, UserDefaults& defaults, ClipboardAlerts& alerts)
      : workspace_(workspace), defaults_(defaults), alerts_(alerts) {}

  /// Whether the command performing `code` is enabled (the Trim, Replace and Fill windows are
  /// asked for with their codes 311, 312 and 314). While the window is not key everything is.
  bool isEnabled(std::int64_t code, bool windowIsKey) const;

  /// Performs the command of `code` for the codes whose record needs no prompt (402 to 418):
  /// the edge deletions and additions, the selected-lines and -columns deletions and moves
  /// (their list is the selection's infinite rows or columns) and the flips, which refuse a
  /// grid of more than 100 rows, and, for Flip Horizontal, a grid without cells, with an
  /// error alert sheet and record nothing. Other codes do nothing.
  void perform(std::int64_t code);

  /// The record of an add command (408 to 411): the code with the remembered fill type and text.
  OperationRecord fillFromDirection(std::int64_t code) const;

  /// The prompt of Join Lines (423), Join Columns (424) or a merge (419 to 422); nullopt for
  /// other codes.
  std::optional<ClipboardPrompt> promptFor(std::int64_t code) const;
  /// OK in the prompt with `text`. A join count below 2 shows "You must join at least 2 rows"
  /// (or columns) in an application-modal error alert and stores and performs nothing;
  /// otherwise the text is remembered (an empty text removes the default) and the record
  /// performed. Returns whether it was performed.
  bool promptConfirmed(const ClipboardPrompt& prompt, const std::string& text);

 private:
  ClipboardWorkspace& workspace_;
  UserDefaults& defaults_;
  ClipboardAlerts& alerts_;
};

}  // namespace quarlo
