// The "Preferences" window: the replacement texts for characters that cannot be decoded or
// encoded, and three check boxes (split new files, reveal the output files, open the log
// after a run). It is filled from the user defaults each time File > Preferences... opens
// it; a check box stores its default when clicked, and the two texts are stored when either
// field ends editing and when the window closes.
#pragma once

#include <QMainWindow>

#include "editor/Preferences.h"
#include "ui/ApplicationMenus.h"

class QCheckBox;
class QLineEdit;

namespace quarlo {

class PreferencesWindow : public QMainWindow {
  Q_OBJECT
 public:
  explicit PreferencesWindow(Preferences& preferences, QWidget* parent = nullptr);
  ~PreferencesWindow() override;

  /// File > Preferences... opens the window filled from the defaults.
  void connectMenuCommands(ApplicationMenus& menus);
  /// Fills the controls from the defaults and brings the window to the front.
  void preferencesMenuItemClicked();
  /// Stores both replacement texts as the fields hold them.
  void saveTextFieldsToDefaults();

  QLineEdit* decodeErrorReplacementTextField = nullptr;
  QLineEdit* encodeErrorReplacementTextField = nullptr;
  QCheckBox* autoSplitButton = nullptr;
  QCheckBox* openOutputFolderAfterCompleteButton = nullptr;
  QCheckBox* openLastLogFileAfterCompleteButton = nullptr;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  Preferences& preferences_;
};

}  // namespace quarlo
