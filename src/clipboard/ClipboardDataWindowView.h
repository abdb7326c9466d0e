// The humble view of the clipboard data window as a whole: on top of what the workspace draws
// through (alerts, the status line, the text and grid views, the title, the toolbar items),
// what opening the window and its Split and Join sheets need. The Qt window implements it;
// the tests fake it.
#pragma once

#include "clipboard/ClipboardViews.h"

namespace quarlo {

/// The sheets of the clipboard data window that its controller opens and closes.
enum class ClipboardSheet { Split, Join };

class ClipboardDataWindowView : public ClipboardAlerts, public StatusLine, public ClipboardWindowView {
 public:
  /// Whether the window is shown (minimised or behind others counts as shown).
  virtual bool isOnScreen() const = 0;
  /// Shows the help panel in place of the text view and the grid.
  virtual void showHelpPanel() = 0;
  /// Shows the window and makes it the key window.
  virtual void bringToFront() = 0;
  /// Shows the sheet with its form's current contents; closes it.
  virtual void openSheet(ClipboardSheet sheet) = 0;
  virtual void closeSheet(ClipboardSheet sheet) = 0;
};

}  // namespace quarlo
