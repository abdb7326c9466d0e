// The Preferences window's logic: what its two replacement fields and three check boxes show,
// read from the user defaults each time the window is opened, and what each change stores.
// Nothing is cached here: the job editor, the preview and run control read the defaults at
// each action, so a change takes effect from the next file added, preview or run.
#pragma once

#include <string>
#include <string_view>

#include "model/UserDefaults.h"

namespace quarlo {

/// What the Preferences window's controls hold.
struct PreferencesForm {
  std::string decodeErrorReplacement;  // DecodeErrorReplacement, "?" when absent
  std::string encodeErrorReplacement;  // EncodeErrorReplacement, "?" when absent
  bool autoSplit = true;                // checked while DontAutoSplit is false
  bool openLastLogFileAfterComplete = false;   // checked while OpenLastLogAfterComplete is true
  bool openOutputFolderAfterComplete = true;   // checked while DontOpenOutputFolderAfterComplete is false
  bool operator==(const PreferencesForm&) const = default;
};

class Preferences {
 public:
  explicit Preferences(UserDefaults& defaults) : defaults_(defaults) {}

  /// The controls as the window shows them when it is opened.
  PreferencesForm preferencesMenuItemClicked() const;

  void preferencesWindowAutoSplitButtonClicked();
  void preferencesWindowOpenLastLogFileAfterCompleteButtonClicked();
  void preferencesWindowOpenOutputFolderAfterCompleteButtonClicked();
  /// Stores the negation of the boolean default `key` (absent reads false).
  void toggleDefaultForKey(std::string_view key);

  /// Stores both replacement texts as typed; an empty field stores the empty text. Run when
  /// either field ends editing and when the window closes.
  void preferencesWindowSaveTextFieldsToDefaults(const std::string& decodeErrorReplacement,
                                                 const std::string& encodeErrorReplacement);

 private:
  UserDefaults& defaults_;
};

}  // namespace quarlo
