// What the dialog tests share: every operation window made over one set of forms, opened to
// edit or add a record as the controller would, and Done pressed through the real button.
#pragma once

#include <gtest/gtest.h>

#include <QPushButton>
#include <memory>
#include <optional>

#include "editor/OperationWindows.h"
#include "model/OperationRecord.h"
#include "support/RecordBuilders.h"
#include "ui/OperationDialog.h"
#include "ui/OperationDialogs.h"

namespace quarlo::testing {

class DialogHarness {
 public:
  DialogHarness() : dialogs(windows, formats(), nullptr) {
    dialogs.setHandlers([this](OperationWindow w) { doneWindow = w; }, [this](OperationWindow w) { cancelledWindow = w; });
  }
  ~DialogHarness() {
    for (std::size_t i = 0; i < kOperationWindowCount; ++i) delete dialogs.dialog(static_cast<OperationWindow>(i));
  }

  static const ReformatFormatPopUpItems& formats() {
    static const ReformatFormatPopUpItems items =
        reformatFormatPopUpItems({1'700'000'000'000.0, "en_US", "America/New_York"});
    return items;
  }

  /// Prepares the window of `r` to edit it and opens it.
  template <typename T>
  T* edit(const OperationRecord& r, const InputFileRecord* file = nullptr) {
    edited = r;
    const std::optional<OperationWindow> window = windows.prepareToEdit(r, file);
    EXPECT_TRUE(window.has_value());
    dialogs.open(*window);
    return dialogs.as<T>(*window);
  }

  /// Prepares the window of `code` to add one and opens it.
  template <typename T>
  T* add(std::int64_t code, const InputFileRecord* file = nullptr) {
    const std::optional<OperationWindow> window = windows.prepareToAdd(code, file);
    EXPECT_TRUE(window.has_value());
    dialogs.open(*window);
    return dialogs.as<T>(*window);
  }

  /// Presses Done on `dialog` and returns the edited record read back from the forms.
  OperationRecord doneEditing(OperationDialog* dialog) {
    dialog->doneButton()->click();
    windows.readIntoEdited(edited);
    return edited;
  }

  /// Presses Done on `dialog` and returns the new record of `code`.
  OperationRecord doneAdding(OperationDialog* dialog, std::int64_t code) {
    dialog->doneButton()->click();
    return windows.newRecord(code);
  }

  OperationWindows windows;
  OperationDialogs dialogs;
  OperationRecord edited;
  std::optional<OperationWindow> doneWindow;
  std::optional<OperationWindow> cancelledWindow;
};

}  // namespace quarlo::testing
