// The saved-file sheet of the Previous Jobs window: the full path and the details of one file
// of a saved job that holds no operation records (a job of an earlier layout of the store).
#pragma once

#include <functional>

#include <QDialog>

class QLabel;
class QPushButton;

namespace quarlo {

class SavedFileSheet : public QDialog {
  Q_OBJECT
 public:
  SavedFileSheet(QWidget* window, std::function<void()> close);
  void reject() override;  // Escape and the close button

  QLabel* previousJobFileWindowFilePathLabel = nullptr;
  QLabel* previousJobFileWindowDetailsLabel = nullptr;
  QPushButton* closeButton = nullptr;

 private:
  std::function<void()> close_;
};

}  // namespace quarlo
