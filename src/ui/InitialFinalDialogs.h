// The windows of the initial operation (decode, split into lines and columns, remove quotes)
// and the final operation (join, quote, encode, write). Both only ever edit.
#pragma once

#include "editor/InitialFinalOperationForms.h"
#include "ui/OperationDialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace quarlo {

class InitialOperationDialog : public OperationDialog {
  Q_OBJECT
 public:
  InitialOperationDialog(InitialOperationForm& form, QWidget* parent);
  void showForm() override;
  void readForm() override;

  QComboBox* decodeAsPopUp;
  QComboBox* lineSeparatorComboBox;
  QComboBox* columnSeparatorComboBox;
  QCheckBox* splitContentsIntoLinesCheckbox;
  QCheckBox* splitLinesIntoColumnsCheckbox;
  QCheckBox* removeQuotesCheckbox;

 private:
  InitialOperationForm& form_;
};

class FinalOperationDialog : public OperationDialog {
  Q_OBJECT
 public:
  FinalOperationDialog(FinalOperationForm& form, QWidget* parent);
  void showForm() override;
  void readForm() override;

  QCheckBox* addQuotesCheckbox;
  QCheckBox* addLineSeparatorCheckbox;
  QComboBox* encodeAsPopUp;
  QComboBox* lineSeparatorComboBox;
  QComboBox* columnSeparatorComboBox;
  QLineEdit* fileNameTextField;
  QComboBox* writeModePopUp;

 private:
  FinalOperationForm& form_;
};

}  // namespace quarlo
