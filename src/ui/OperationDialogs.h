// Every operation window of the main window, made once over the controller's forms: opened
// as a window-modal sheet after the controller has prepared its form, closed when the
// controller says so; Done and Cancel are handed to the controller with the window's name.
#pragma once

#include <array>
#include <functional>

#include "editor/MainWindowView.h"
#include "editor/OperationWindows.h"
#include "editor/ReformatFormatPopUps.h"

class QWidget;

namespace quarlo {

class OperationDialog;

class OperationDialogs {
 public:
  using Handler = std::function<void(OperationWindow)>;

  /// The dialogs are children of `parent` (the main window) and show the forms of `windows`;
  /// the Reformat Column pop-ups hold `formats`.
  OperationDialogs(OperationWindows& windows, const ReformatFormatPopUpItems& formats, QWidget* parent);

  /// Called with the window whose Done or Cancel button was pressed.
  void setHandlers(Handler done, Handler cancel);

  OperationDialog* dialog(OperationWindow window) const { return dialogs_[static_cast<std::size_t>(window)]; }
  /// The dialog of `window` as its own class (the caller names the right one).
  template <typename T>
  T* as(OperationWindow window) const { return static_cast<T*>(dialog(window)); }

  /// Shows the window's form and opens it over the main window; returns at once.
  void open(OperationWindow window);
  void close(OperationWindow window);
  /// The window that is open, if any.
  std::optional<OperationWindow> openWindow() const;

 private:
  std::array<OperationDialog*, kOperationWindowCount> dialogs_{};
  Handler done_;
  Handler cancel_;
};

}  // namespace quarlo
