// The windows of Trim, Replace and Reformat Column: the column list of the selected input
// file above the controls that act on the chosen columns, which are enabled only while the
// form has a column chosen.
#pragma once

#include "editor/ColumnOperationForms.h"
#include "editor/ReformatFormatPopUps.h"
#include "ui/OperationDialog.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace quarlo {

class ColumnListWidget;

/// What the three column windows share: the column list and the box of controls it enables.
class ColumnOperationDialog : public OperationDialog {
  Q_OBJECT
 public:
  ColumnOperationDialog(const QString& title, ColumnTable& columns, QWidget* parent);

  ColumnListWidget* columnsTableView;
  QWidget* controlsBox;  // the controls that act on the chosen columns

 protected:
  /// Shows the form's column rows and selection, and enables the box by `enabled`.
  void showColumns(bool enabled);
  /// Enables the box by the form's rule after the selection changed.
  virtual bool controlsEnabled() const = 0;

 private:
  ColumnTable& columns_;
};

class TrimColumnDialog : public ColumnOperationDialog {
  Q_OBJECT
 public:
  TrimColumnDialog(TrimColumnForm& form, QWidget* parent);
  void showForm() override;
  void readForm() override;

  QCheckBox* caseSensitiveButton;
  QComboBox* trimWhatPopUp;
  QComboBox* trimFromPopUp;
  QLineEdit* textField;

 protected:
  bool controlsEnabled() const override { return form_.controlsEnabled(); }

 private:
  TrimColumnForm& form_;
};

class ReplaceColumnDialog : public ColumnOperationDialog {
  Q_OBJECT
 public:
  ReplaceColumnDialog(ReplaceColumnForm& form, QWidget* parent);
  void showForm() override;
  void readForm() override;

  QCheckBox* caseSensitiveButton;
  QComboBox* typePopUp;
  QLineEdit* whatTextField;
  QLineEdit* withTextField;

 protected:
  bool controlsEnabled() const override { return form_.controlsEnabled(); }

 private:
  ReplaceColumnForm& form_;
};

class ReformatColumnDialog : public ColumnOperationDialog {
  Q_OBJECT
 public:
  /// The four format pop-ups are filled from `formats` (samples of one moment).
  ReformatColumnDialog(ReformatColumnForm& form, const ReformatFormatPopUpItems& formats, QWidget* parent);
  void showForm() override;
  void readForm() override;

  QCheckBox* useInvalidStringButton;
  QLineEdit* invalidStringField;
  QComboBox* reformatAsPopUp;
  QLabel* withFormatLabel;
  QComboBox* datePopUp;
  QComboBox* timePopUp;
  QWidget* formatDateTimeView;
  QComboBox* formatDateTimeDatePopUp;
  QComboBox* formatDateTimeTimePopUp;
  QWidget* numberView;
  QLineEdit* digitsToTheRightField;

 protected:
  bool controlsEnabled() const override { return form_.controlsEnabled(); }

 private:
  void showVisibleControls();

  ReformatColumnForm& form_;
};

}  // namespace quarlo
