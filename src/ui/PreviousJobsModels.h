// The table models of the Previous Jobs window: thin adapters over the previous jobs
// controller's three lists. Every change comes from the controller, which asks the window to
// reload; a job name edited in place goes to the controller, which decides whether the job is
// renamed.
#pragma once

#include <QAbstractListModel>
#include <QAbstractTableModel>
#include <QStyledItemDelegate>

#include "editor/PreviousJobs.h"

namespace quarlo {

/// Roles of the jobs table beyond the display role.
enum JobsTableRole { ClipboardBadgeRole = Qt::UserRole + 10 };

/// The jobs: the saved date in the short styles and the job name with its kind badge.
class JobsTableModel : public QAbstractTableModel {
 public:
  enum Column { LastSaved = 0, JobName = 1 };
  JobsTableModel(PreviousJobs& jobs, QObject* parent);
  void reload() { beginResetModel(); endResetModel(); }
  void rowChanged(std::size_t row);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

 private:
  PreviousJobs& jobs_;
};

/// The saved files of the selected job, by file name.
class SavedFilesTableModel : public QAbstractListModel {
 public:
  SavedFilesTableModel(PreviousJobs& jobs, QObject* parent);
  void reload() { beginResetModel(); endResetModel(); }
  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  PreviousJobs& jobs_;
};

/// The saved operation records, drawn as the main window's operations list is.
class SavedOperationsTableModel : public QAbstractListModel {
 public:
  SavedOperationsTableModel(PreviousJobs& jobs, QObject* parent);
  void reload() { beginResetModel(); endResetModel(); }
  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  PreviousJobs& jobs_;
};

/// The job name cell: a small box with "C" (clipboard job) or "P" before the name. Edited in
/// place with a line edit beside the box.
class JobNameDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  /// The badge's fill: green-tinted for a clipboard job, blue-tinted otherwise.
  static QColor badgeColor(bool clipboardJob);
};

}  // namespace quarlo
