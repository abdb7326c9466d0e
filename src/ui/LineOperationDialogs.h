// The windows of the operations on characters and whole lines (Replace Character, Skip,
// Trim, Replace and Join Lines) and the shared Set Number of Columns window.
#pragma once

#include "editor/LineOperationForms.h"
#include "ui/OperationDialog.h"

// Forward declarations are enough because the dialogs hold only pointers; the source file includes
// the full classes.
class QCheckBox;
class QComboBox;
class QLineEdit;

namespace quarlo {

// The pattern for the dialogs below: the constructor builds the widgets, showForm copies the form
// into them and readForm copies them back.
class ReplaceCharacterDialog : public OperationDialog {
  Q_OBJECT
 public:
  ReplaceCharacterDialog(ReplaceCharacterForm& form, QWidget* parent);
  void showForm() override;
  void readForm() override;

  // These widgets are created with the dialog as parent, which deletes them, so code that uses the
  // public pointers must not delete them or keep them longer than the dialog.
  QComboBox* typePopUp;
  QLineEdit* whatTextField;
  QLineEdit* withTextField;

 private:
  // Not owned. The reference is bound once in the constructor, so a dialog serves the same form
  // object for its whole life.
  ReplaceCharacterForm& form_;
};

class SkipLineDialog : public OperationDialog {
  Q_OBJECT
 public:
  SkipLineDialog(SkipLineForm& form, QWidget* parent);
  void showForm() override;
  void readForm() override;

  QCheckBox* caseSensitiveButton;
  QComboBox* skipIfPopUp;
  // Its placeholder follows skipIfPopUp, through the form.
  QLineEdit* textField;

 private:
  SkipLineForm& form_;
};

class TrimLineDialog : public OperationDialog {
  Q_OBJECT
 public:
  TrimLineDialog(TrimLineForm& form, QWidget* parent);
  void showForm() override;
  void readForm() override;

  QCheckBox* caseSensitiveButton;
  QComboBox* trimWhatPopUp;
  QComboBox* trimFromPopUp;
  QLineEdit* textField;

 private:
  TrimLineForm& form_;
};

class ReplaceLineDialog : public OperationDialog {
  Q_OBJECT
 public:
  ReplaceLineDialog(ReplaceLineForm& form, QWidget* parent);
  void showForm() override;
  void readForm() override;

  QCheckBox* caseSensitiveButton;
  QComboBox* typePopUp;
  QLineEdit* whatTextField;
  QLineEdit* withTextField;

 private:
  ReplaceLineForm& form_;
};

class JoinLinesDialog : public OperationDialog {
  Q_OBJECT
 public:
  JoinLinesDialog(JoinLinesForm& form, QWidget* parent);
  void showForm() override;
  void readForm() override;

  // Holds the number as text, just as the form does.
  QLineEdit* numberToJoinTextField;
  QLineEdit* separatorTextField;

 private:
  JoinLinesForm& form_;
};

class SetNumberOfColumnsDialog : public OperationDialog {
  Q_OBJECT
 public:
  SetNumberOfColumnsDialog(SetNumberOfColumnsForm& form, QWidget* parent);
  void showForm() override;
  void readForm() override;

  QLineEdit* requiredNumberOfColumnsTextField;
  QLineEdit* textForAddedColumnsTextField;

 private:
  SetNumberOfColumnsForm& form_;
};

}  // namespace quarlo
