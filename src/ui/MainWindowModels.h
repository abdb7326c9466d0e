// The table models of the main window: thin adapters over the controller's state that only
// say how many rows there are and what a cell shows. Every change comes from the controller,
// which asks the window to reload; the models then reset. The drops of the input files and
// operations lists are handed to the window's handlers.
#pragma once

#include <functional>
#include <vector>

#include <QAbstractListModel>
#include <QAbstractTableModel>

#include "editor/AppDelegate.h"
#include "editor/MainWindowView.h"

namespace quarlo {

/// The input files list: the file names, drags of rows under "InputFilesDataType", drops of
/// those rows and of files from the file manager.
class FilesTableModel : public QAbstractListModel {
 public:
  /// Called with the drop data and the row to insert before.
  using DropHandler = std::function<void(const QMimeData* data, std::size_t row)>;
  FilesTableModel(AppDelegate* const& controller, DropHandler drop, QObject* parent);
  /// The controller changed the list: every row is read again.
  void reload() { beginResetModel(); endResetModel(); }

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  Qt::DropActions supportedDropActions() const override { return Qt::CopyAction; }
  Qt::DropActions supportedDragActions() const override { return Qt::CopyAction; }
  QStringList mimeTypes() const override;
  QMimeData* mimeData(const QModelIndexList& indexes) const override;
  bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                       const QModelIndex& parent) const override;
  bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                    const QModelIndex& parent) override;

 private:
  AppDelegate* const& controller_;
  DropHandler drop_;
};

/// Roles of the operations list beyond the display role (the title).
enum OperationRole { DescriptionRole = Qt::UserRole + 1, IconNameRole };

/// The operations list: title, description and icon name of each record, drags of rows
/// under "OperationsDataType".
class OperationsTableModel : public QAbstractListModel {
 public:
  using DropHandler = std::function<void(const QMimeData* data, std::size_t row)>;
  OperationsTableModel(AppDelegate* const& controller, DropHandler drop, QObject* parent);
  void reload() { beginResetModel(); endResetModel(); }

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  Qt::DropActions supportedDropActions() const override { return Qt::CopyAction; }
  Qt::DropActions supportedDragActions() const override { return Qt::CopyAction; }
  QStringList mimeTypes() const override;
  QMimeData* mimeData(const QModelIndexList& indexes) const override;
  bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                    const QModelIndex& parent) override;
  /// Redraws `rows`.
  void rowsChanged(const IndexSet& rows);

 private:
  AppDelegate* const& controller_;
  DropHandler drop_;
};

/// One preview table: the columns the controller laid out, the cells the preview panel
/// fills, grey where a row has no field.
class PreviewTableModel : public QAbstractTableModel {
 public:
  PreviewTableModel(AppDelegate* const& controller, PreviewTable table, QObject* parent);

  void setColumns(const std::vector<PreviewColumn>& columns);
  const std::vector<PreviewColumn>& columns() const { return columns_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  /// The field number of column `column`: the integer after the identifier's first three
  /// characters; -1 for an identifier too short to name one.
  std::int64_t fieldNumber(int column) const;

  AppDelegate* const& controller_;
  PreviewTable table_;
  std::vector<PreviewColumn> columns_;
};

/// The job log: one row per entry with its level and text, as the entries arrive.
class LogTableModel : public QAbstractTableModel {
 public:
  LogTableModel(AppDelegate* const& controller, QObject* parent);
  /// Takes a fresh copy of the entries (the log is shared with a running job).
  void reload();

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  AppDelegate* const& controller_;
  std::vector<LogEntry> entries_;
};

}  // namespace quarlo
