// The Rearrange Columns and Join Columns windows.
#include "ui/ColumnOrderDialogs.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "editor/ColumnTable.h"
#include "model/Localized.h"
#include "model/OperationCode.h"
#include "ui/DialogWidgets.h"
#include "ui/RowMoves.h"

namespace quarlo {

// Both windows edit the form objects they hold by reference, so a form must outlive its window.
// The rearrange list is a live view of the form's vector: a drop is decoded into row numbers and
// the vector is reordered inside a model reset. The join list is a copy of the form's groups:
// selection changes and button clicks go into the form, which works out what is enabled, and the
// widgets are updated from it. When a form changes from outside, showForm must run again or the
// lists keep showing the old rows.
RearrangeColumnsModel::RearrangeColumnsModel(std::vector<ColumnEntry>& columns, QObject* parent)
    : QAbstractListModel(parent), columns_(columns) {}

// The vector has already changed when this runs, so no row-by-row signals can be sent; the empty
// reset makes attached views discard their indexes and ask for every row again.
void RearrangeColumnsModel::reload() {
  beginResetModel();
  endResetModel();
}

// A flat list has no children, so a valid parent gives 0; otherwise each row would seem to contain
// the whole list again.
int RearrangeColumnsModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant RearrangeColumnsModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount()) return {};
  return qstr(columnRowText(columns_[static_cast<std::size_t>(index.row())]));
}

Qt::ItemFlags RearrangeColumnsModel::flags(const QModelIndex& index) const { return reorderableRowFlags(index); }

QStringList RearrangeColumnsModel::mimeTypes() const { return {kRearrangeColumnsDataType}; }

QMimeData* RearrangeColumnsModel::mimeData(const QModelIndexList& indexes) const {
  return rowDragData(kRearrangeColumnsDataType, rowsOf(indexes));
}

bool RearrangeColumnsModel::dropMimeData(const QMimeData* data, Qt::DropAction, int row, int,
                                         const QModelIndex& parent) {
  const std::optional<IndexSet> dragged = draggedRows(data, kRearrangeColumnsDataType);
  // Data that does not decode as dragged rows is refused before the reset starts, so the vector
  // and the view's selection stay as they were.
  if (!dragged) return false;
  beginResetModel();
  // The namespace is spelled out because QAbstractItemModel has a member named moveRows, which
  // would hide the free function. The vector may change only between the begin and end calls of
  // the reset.
  quarlo::moveRows(columns_, *dragged, static_cast<std::size_t>(dropRowOf(row, parent, rowCount())));
  endResetModel();
  return true;
}

RearrangeColumnsDialog::RearrangeColumnsDialog(RearrangeColumnsForm& form, QWidget* parent)
    : OperationDialog(qstr(operationTitle(op::RearrangeColumns)), parent), form_(form) {
  model = new RearrangeColumnsModel(form_.columns, this);
  columnsTableView = new QListView(this);
  columnsTableView->setModel(model);
  columnsTableView->setSelectionMode(QAbstractItemView::ExtendedSelection);
  columnsTableView->setDragDropMode(QAbstractItemView::DragDrop);
  // After a move action Qt's view would try to remove the dragged rows itself; dropMimeData has
  // already done the whole move, so the drag is declared a copy.
  columnsTableView->setDefaultDropAction(Qt::CopyAction);
  columnsTableView->setDropIndicatorShown(true);
  columnsTableView->setMinimumHeight(200);
  body()->addWidget(new QLabel(qstr(localized("Drag the columns into their new order:")), this));
  body()->addWidget(columnsTableView);
}

void RearrangeColumnsDialog::showForm() { model->reload(); }

JoinColumnsDialog::JoinColumnsDialog(JoinColumnsForm& form, QWidget* parent)
    : OperationDialog(qstr(operationTitle(op::JoinColumns)), parent), form_(form) {
  columnsTableView = new QListWidget(this);
  columnsTableView->setSelectionMode(QAbstractItemView::ExtendedSelection);
  columnsTableView->setMinimumHeight(200);
  joinButton = new QPushButton(qstr(localized("Join")), this);
  unjoinButton = new QPushButton(qstr(localized("Unjoin")), this);
  separatorTextField = new QLineEdit(this);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(joinButton);
  buttons->addWidget(unjoinButton);
  buttons->addStretch();
  body()->insertWidget(0, new QLabel(qstr(localized("Select the columns to join:")), this));
  body()->insertWidget(1, columnsTableView);
  body()->insertLayout(2, buttons);
  controls()->addRow(qstr(localized("Separator:")), separatorTextField);
  connect(columnsTableView, &QListWidget::itemSelectionChanged, this, [this] {
    // The set is rebuilt from the list on each change, so rows 0 and 2 selected give exactly {0,
    // 2}. It must be complete before the form's update, which comes before the enabled flags are
    // read.
    form_.selectedRows.clear();
    for (int row = 0; row < columnsTableView->count(); ++row) {
      if (columnsTableView->item(row)->isSelected()) form_.selectedRows.add(static_cast<std::uint64_t>(row));
    }
    form_.updateJoinColumnsOperationWindow();
    joinButton->setEnabled(form_.joinEnabled);
    unjoinButton->setEnabled(form_.unjoinEnabled);
  });
  connect(joinButton, &QPushButton::clicked, this, [this] {
    form_.joinButtonClicked();
    showGroups();
  });
  connect(unjoinButton, &QPushButton::clicked, this, [this] {
    form_.unjoinButtonClicked();
    showGroups();
  });
}

void JoinColumnsDialog::showGroups() {
  // Clearing and reselecting would otherwise fire itemSelectionChanged, whose handler empties
  // form_.selectedRows while the loop below still reads it. With the signal blocked, the button
  // states are refreshed by hand at the end.
  const QSignalBlocker blocker(columnsTableView);
  columnsTableView->clear();
  for (const ColumnGroup& group : form_.groups) columnsTableView->addItem(qstr(columnGroupRowText(group)));
  for (int row = 0; row < columnsTableView->count(); ++row) {
    columnsTableView->item(row)->setSelected(form_.selectedRows.contains(static_cast<std::uint64_t>(row)));
  }
  form_.updateJoinColumnsOperationWindow();
  joinButton->setEnabled(form_.joinEnabled);
  unjoinButton->setEnabled(form_.unjoinEnabled);
}

void JoinColumnsDialog::showForm() {
  separatorTextField->setText(qstr(form_.separator));
  showGroups();
}

// Only the separator is read here; the handlers have already put the groups and the selection into
// the form.
void JoinColumnsDialog::readForm() { form_.separator = stdstr(separatorTextField->text()); }

}  // namespace quarlo
