// The frame every operation window shares: a window-modal dialog over the main window with
// its controls in a form layout and the Done and Cancel buttons. A window only shows its
// form struct and reads the controls back into it; what Done and Cancel do with the record
// is the controller's, reached through the two signals. The dialog never closes itself:
// the controller closes it (an Escape counts as Cancel).
#pragma once

#include <QDialog>

class QFormLayout;
class QPushButton;
class QVBoxLayout;

namespace quarlo {

class OperationDialog : public QDialog {
  Q_OBJECT
 public:
  OperationDialog(const QString& title, QWidget* parent);

  /// Sets every control from the window's form.
  virtual void showForm() = 0;
  /// Reads every control into the window's form.
  virtual void readForm() = 0;

  QPushButton* doneButton() const { return done_; }
  QPushButton* cancelButton() const { return cancel_; }

 signals:
  /// Done was pressed; the form already holds the controls' values.
  void doneClicked();
  void cancelClicked();

 protected:
  /// The layout the window's labelled controls go into.
  QFormLayout* controls() const { return form_; }
  /// The layout above the buttons, for controls that are not label and field pairs.
  QVBoxLayout* body() const { return body_; }
  void reject() override;

 private:
  QVBoxLayout* body_;
  QFormLayout* form_;
  QPushButton* done_;
  QPushButton* cancel_;
};

}  // namespace quarlo
