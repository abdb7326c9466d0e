// The Save Job sheet: a window-modal dialog on the window Save Job was chosen in, with an
// editable combo box for the job name, an info line (secondary text, or red when the name is
// missing or the job could not be saved), Save as the default button, and Cancel. It only
// shows what the controller says and hands the clicks back.
#pragma once

#include <functional>
#include <string>

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

namespace quarlo {

class SaveJobSheet : public QDialog {
  Q_OBJECT
 public:
  SaveJobSheet(std::function<void(const std::string&)> save, std::function<void()> cancel);

  void setInfo(const std::string& text, bool red);
  void setJobName(const std::string& name);
  /// Shows the sheet on `window` (it moves there when it was last shown on another).
  void openOn(QWidget* window);

  void reject() override;  // Escape and the window's close button mean Cancel

  QComboBox* saveJobWindowJobNameComboBox = nullptr;
  QLabel* saveJobWindowInfoLabel = nullptr;
  QPushButton* saveButton = nullptr;
  QPushButton* cancelButton = nullptr;

 private:
  std::function<void()> cancel_;
};

}  // namespace quarlo
