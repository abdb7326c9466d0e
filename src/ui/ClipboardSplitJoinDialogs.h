// The Split and Join sheets of the clipboard data window over their forms. Each only shows
// its form and reads its controls back; Done and Cancel go to the window's controller.
#pragma once

#include "clipboard/SplitJoinForms.h"
#include "ui/OperationDialog.h"

class QCheckBox;
class QComboBox;

namespace quarlo {

class ClipboardSplitDialog : public OperationDialog {
  Q_OBJECT
 public:
  ClipboardSplitDialog(SplitForm& form, QWidget* parent);
  void showForm() override;
  void readForm() override;

  QCheckBox* splitClipboardIntoLinesCheckbox;
  QComboBox* lineSeparatorComboBox;
  QCheckBox* splitLinesIntoColumnsCheckbox;
  QComboBox* columnSeparatorComboBox;
  QCheckBox* removeQuotesCheckbox;

 private:
  SplitForm& form_;
};

class ClipboardJoinDialog : public OperationDialog {
  Q_OBJECT
 public:
  ClipboardJoinDialog(JoinForm& form, QWidget* parent);
  void showForm() override;
  void readForm() override;

  QComboBox* lineSeparatorComboBox;
  QComboBox* columnSeparatorComboBox;
  QCheckBox* addQuotesCheckbox;

 private:
  JoinForm& form_;
};

}  // namespace quarlo
