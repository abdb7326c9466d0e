// The Preferences window's reading and writing of the user defaults.
#include "editor/Preferences.h"

#include "editor/MainWindowDefaults.h"
#include "model/RecordKeys.h"

namespace quarlo {

// Translates between the Preferences window's controls and the user defaults. Two of the check
// boxes are stored negated, so an absent key, read as false, shows them checked. The button
// handlers are not told the box's state but flip the stored value, so each must run exactly once
// per click or box and default drift apart.
PreferencesForm Preferences::preferencesMenuItemClicked() const {
  PreferencesForm form;
  form.decodeErrorReplacement = defaults_.textValue(keys::DecodeErrorReplacement, "?");
  form.encodeErrorReplacement = defaults_.textValue(keys::EncodeErrorReplacement, "?");
  form.autoSplit = !defaults_.boolValue(keys::DontAutoSplit, false);
  form.openLastLogFileAfterComplete = defaults_.boolValue(keys::OpenLastLogAfterComplete, false);
  form.openOutputFolderAfterComplete = !defaults_.boolValue(keys::DontOpenOutputFolderAfterComplete, false);
  return form;
}

// From an absent key the first click stores true, which the form shows as unchecked; the second
// stores false.
void Preferences::preferencesWindowAutoSplitButtonClicked() { toggleDefaultForKey(keys::DontAutoSplit); }

void Preferences::preferencesWindowOpenLastLogFileAfterCompleteButtonClicked() {
  toggleDefaultForKey(keys::OpenLastLogAfterComplete);
}

void Preferences::preferencesWindowOpenOutputFolderAfterCompleteButtonClicked() {
  toggleDefaultForKey(keys::DontOpenOutputFolderAfterComplete);
}

void Preferences::toggleDefaultForKey(std::string_view key) { defaults_.setBool(key, !defaults_.boolValue(key, false)); }

void Preferences::preferencesWindowSaveTextFieldsToDefaults(const std::string& decodeErrorReplacement,
                                                            const std::string& encodeErrorReplacement) {
  // Both texts are written on each call, so the caller passes both current fields even when only
  // one changed.
  defaults_.setText(keys::DecodeErrorReplacement, decodeErrorReplacement);
  defaults_.setText(keys::EncodeErrorReplacement, encodeErrorReplacement);
}

}  // namespace quarlo
