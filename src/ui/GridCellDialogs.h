// The sheets of the clipboard data window that ask for one grid operation's arguments: the
// Trim, Replace and Fill windows over the selected cells, the cell details window over the
// focused cell, and the one-field prompt of the join and merge commands. Each shows its
// form (or prompt) and reads the controls back; what Done and Cancel do is the
// controller's, reached through the dialogs' signals.
#pragma once

#include <QDialog>

#include "clipboard/ClipboardCommands.h"
#include "clipboard/GridCellForms.h"
#include "ui/OperationDialog.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quarlo {

class TrimCellsDialog : public OperationDialog {
  Q_OBJECT
 public:
  TrimCellsDialog(TrimCellsForm& form, QWidget* parent);
  void showForm() override;
  void readForm() override;

  QComboBox* trimWhatPopUp;
  QLineEdit* textField;
  QComboBox* trimFromPopUp;
  QCheckBox* caseSensitiveButton;

 private:
  TrimCellsForm& form_;
};

class ReplaceCellsDialog : public OperationDialog {
  Q_OBJECT
 public:
  ReplaceCellsDialog(ReplaceCellsForm& form, QWidget* parent);
  void showForm() override;
  void readForm() override;

  QComboBox* typePopUp;
  QLineEdit* whatTextField;
  QLineEdit* withTextField;
  QCheckBox* caseSensitiveButton;

 private:
  ReplaceCellsForm& form_;
};

class FillCellsDialog : public OperationDialog {
  Q_OBJECT
 public:
  FillCellsDialog(FillCellsForm& form, QWidget* parent);
  void showForm() override;
  void readForm() override;

  QComboBox* typePopUp;
  QLineEdit* withTextField;

 private:
  FillCellsForm& form_;
};

class CellDetailsDialog : public OperationDialog {
  Q_OBJECT
 public:
  CellDetailsDialog(CellDetailsForm& form, QWidget* parent);
  void showForm() override;
  void readForm() override;

  QLineEdit* textField;

 private:
  CellDetailsForm& form_;
};

/// The one-field prompt: the prompt as its message, the informative text under it when
/// there is one, a text field holding the remembered text, and OK and Cancel. Like the
/// other sheets it never closes itself (an Escape counts as Cancel).
class ClipboardPromptDialog : public QDialog {
  Q_OBJECT
 public:
  explicit ClipboardPromptDialog(QWidget* parent);
  /// Shows `prompt` with its initial text, selected so that typing replaces it.
  void showPrompt(const ClipboardPrompt& prompt);
  std::string text() const;

  QLabel* messageLabel;
  QLabel* informativeLabel;
  QLineEdit* textField;
  QPushButton* okButton;
  QPushButton* cancelButton;

 signals:
  void okClicked();
  void cancelClicked();

 protected:
  void reject() override;
};

}  // namespace quarlo
