// The controller of the clipboard data window: the workspace with its one-level undo
// history, the menu commands, and what the window itself decides: opening it (the help
// panel, and no clipboard read), coming back at launch (the clipboard read, no help panel),
// the Split and Join sheets with their remembered records, and the Undo and Redo items.
//
// The application's controller makes it before any window exists, so the window is
// connected afterwards (setView); every command needs the window connected. The workspace
// reaches the window through forwarding views held here.
#pragma once

#include <string>

#include "clipboard/ClipboardCommands.h"
#include "clipboard/ClipboardDataWindowView.h"
#include "clipboard/ClipboardWorkspace.h"
#include "clipboard/SplitJoinForms.h"
#include "clipboard/UndoHistory.h"
#include "model/UserDefaults.h"

namespace quarlo {

class ClipboardDataController {
 public:
  explicit ClipboardDataController(UserDefaults& defaults);
  ClipboardDataController(const ClipboardDataController&) = delete;
  ClipboardDataController& operator=(const ClipboardDataController&) = delete;

  /// Connects the window and the system clipboard; both outlive every later call.
  void setView(ClipboardDataWindowView& view, ClipboardPasteboard& pasteboard);

  ClipboardWorkspace& workspace() { return workspace_; }
  const ClipboardWorkspace& workspace() const { return workspace_; }
  ClipboardCommands& commands() { return commands_; }
  UserDefaults& defaults() { return defaults_; }
  const ClipboardCommands& commands() const { return commands_; }
  SplitForm& splitForm() { return splitForm_; }
  JoinForm& joinForm() { return joinForm_; }

  /// What the window shows: the help panel until the text view or the grid replaces it.
  ClipboardWorkspace::DisplayMode displayMode() const;

  /// Window > Clipboard Data: a window that is not on screen comes up with the help panel,
  /// an empty status line and the clipboard unread; the window is brought to the front.
  void clipboardDataWindowMenuItemClicked();
  /// The window comes back at launch: the clipboard is read and its text shown (the help
  /// panel only when there is nothing to show). The caller shows the window.
  void prepareToReopen();
  void clipboardDataWindowRefreshNowButtonPressed();

  /// Split...: the form filled from the remembered Split record, and its sheet opened.
  void clipboardDataWindowSplitButtonPressed();
  /// Done in the Split sheet: the form's record performed and remembered, the sheet closed,
  /// and the Perform and Join items enabled.
  void clipboardDataSplitWindowDoneButtonPressed();
  void clipboardDataSplitWindowCancelButtonPressed();
  /// Join...: the same for the Join sheet.
  void clipboardDataWindowJoinButtonPressed();
  void clipboardDataJoinWindowDoneButtonPressed();
  void clipboardDataJoinWindowCancelButtonPressed();

  /// Edit > Undo and Redo: enabled only while the window is key and there is an entry, and
  /// titled after the operation they would undo or redo ("Undo Merge Up").
  bool canUndo(bool windowIsKey) const { return windowIsKey && undo_.canUndo(); }
  bool canRedo(bool windowIsKey) const { return windowIsKey && undo_.canRedo(); }
  std::string undoMenuItemTitle() const;
  std::string redoMenuItemTitle() const;
  void undoMenuItemClicked() { undo_.undo(); }
  void redoMenuItemClicked() { undo_.redo(); }

 private:
  // Forwards what the workspace and the commands show to the connected window, noting when
  // the text view or the grid takes the help panel's place.
  class WindowRelay final : public ClipboardPasteboard, public ClipboardAlerts, public StatusLine,
                            public ClipboardWindowView {
   public:
    explicit WindowRelay(ClipboardDataController& owner) : owner_(owner) {}
    std::optional<std::string> readText() override { return owner_.pasteboard_->readText(); }
    bool writeText(std::string_view text) override { return owner_.pasteboard_->writeText(text); }
    void showAlertSheet(std::string_view message, std::string_view information) override {
      owner_.view_->showAlertSheet(message, information);
    }
    void showErrorAlertSheet(std::string_view message) override { owner_.view_->showErrorAlertSheet(message); }
    void showErrorAlert(std::string_view message) override { owner_.view_->showErrorAlert(message); }
    void showStatus(std::string_view text, bool isError) override { owner_.view_->showStatus(text, isError); }
    void showGrid(bool grid) override {
      owner_.helpPanelShown_ = false;
      owner_.view_->showGrid(grid);
    }
    void refitColumns(std::size_t columnCount) override { owner_.view_->refitColumns(columnCount); }
    void reloadGrid() override { owner_.view_->reloadGrid(); }
    void setTitle(std::string_view title) override { owner_.view_->setTitle(title); }
    void setText(std::string_view text) override { owner_.view_->setText(text); }
    void setToolbarItemsEnabled(bool enabled) override { owner_.view_->setToolbarItemsEnabled(enabled); }

   private:
    ClipboardDataController& owner_;
  };

  void showHelpPanel();

  UserDefaults& defaults_;
  ClipboardDataWindowView* view_ = nullptr;
  ClipboardPasteboard* pasteboard_ = nullptr;
  WindowRelay relay_{*this};
  UndoHistory undo_;
  ClipboardWorkspace workspace_;
  ClipboardCommands commands_;
  SplitForm splitForm_;
  JoinForm joinForm_;
  bool helpPanelShown_ = true;  // a new window shows the help panel
};

}  // namespace quarlo
