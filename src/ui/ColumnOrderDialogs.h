// The windows that arrange whole columns: Rearrange Columns (a list put in order by dragging
// its rows) and Join Columns (groups of columns, merged and split with two buttons).
#pragma once

#include <QAbstractListModel>

#include "editor/ColumnOrderForms.h"
#include "ui/OperationDialog.h"

class QLineEdit;
class QListView;
class QListWidget;
class QPushButton;

namespace quarlo {

/// The rearrange list as a table model: one "3. Price" row per column entry of the form, and
/// drags of rows within it under "RearrangeColumnsDataType".
class RearrangeColumnsModel : public QAbstractListModel {
 public:
  explicit RearrangeColumnsModel(std::vector<ColumnEntry>& columns, QObject* parent = nullptr);

  /// The form's list changed outside the model.
  void reload();

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  Qt::DropActions supportedDropActions() const override { return Qt::CopyAction; }
  Qt::DropActions supportedDragActions() const override { return Qt::CopyAction; }
  QStringList mimeTypes() const override;
  QMimeData* mimeData(const QModelIndexList& indexes) const override;
  /// Moves the dragged rows before the drop row (a drop onto a row counts as before it).
  bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                    const QModelIndex& parent) override;

 private:
  std::vector<ColumnEntry>& columns_;
};

class RearrangeColumnsDialog : public OperationDialog {
  Q_OBJECT
 public:
  RearrangeColumnsDialog(RearrangeColumnsForm& form, QWidget* parent);
  void showForm() override;
  /// The list is the form's own, moved in place by drops: nothing to read back.
  void readForm() override {}

  QListView* columnsTableView;
  RearrangeColumnsModel* model;

 private:
  RearrangeColumnsForm& form_;
};

class JoinColumnsDialog : public OperationDialog {
  Q_OBJECT
 public:
  JoinColumnsDialog(JoinColumnsForm& form, QWidget* parent);
  void showForm() override;
  void readForm() override;

  QListWidget* columnsTableView;
  QLineEdit* separatorTextField;
  QPushButton* joinButton;
  QPushButton* unjoinButton;

 private:
  /// Lists the form's groups, selects its selected rows and enables the buttons as it says.
  void showGroups();

  JoinColumnsForm& form_;
};

}  // namespace quarlo
