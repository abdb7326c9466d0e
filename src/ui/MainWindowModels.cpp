// The table models of the main window.
#include "ui/MainWindowModels.h"

#include <QBrush>
#include <QColor>
#include <QFontDatabase>
#include <QMimeData>

#include "editor/OperationDescription.h"
#include "model/Localized.h"
#include "ui/DialogWidgets.h"
#include "ui/RowMoves.h"

namespace quarlo {
// Turns the controller's state into rows, cells, colours and headings for the item views. Files,
// operations and preview cells are read from the controller on request, while preview columns and
// log entries are copies replaced by setColumns and reload. The models refer to the controller
// pointer itself, so one set after construction is seen at once; that variable must outlive them.
// While it is null the row counts that read it are zero, and the row checks in the data methods
// then keep it from being followed.
FilesTableModel::FilesTableModel(AppDelegate* const& controller, DropHandler drop, QObject* parent)
    : QAbstractListModel(parent), controller_(controller), drop_(std::move(drop)) {}

int FilesTableModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid() || controller_ == nullptr) return 0;
  return static_cast<int>(controller_->jobEditor().inputFilesArray().size());
}

QVariant FilesTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const JobEditor& editor = controller_->jobEditor();
  const auto row = static_cast<std::size_t>(index.row());
  if (role == Qt::DisplayRole) return qstr(editor.filesTableText(row));
  if (role == Qt::ToolTipRole) return qstr(editor.inputFilesArray()[row].filePath.value_or(""));
  return {};
}

Qt::ItemFlags FilesTableModel::flags(const QModelIndex& index) const { return reorderableRowFlags(index); }

QStringList FilesTableModel::mimeTypes() const {
  return {kInputFilesDataType, QStringLiteral("text/uri-list"), QStringLiteral("text/plain")};
}

QMimeData* FilesTableModel::mimeData(const QModelIndexList& indexes) const {
  return rowDragData(kInputFilesDataType, rowsOf(indexes));
}

// Takes the list's own dragged rows as well as links and plain text, whatever the position or
// action; sorting them out is left to the drop handler.
bool FilesTableModel::canDropMimeData(const QMimeData* data, Qt::DropAction, int, int, const QModelIndex&) const {
  return data->hasFormat(kInputFilesDataType) || data->hasUrls() || data->hasText();
}

// Qt gives row -1 for a drop on an item or on empty space, so dropRowOf settles the row before the
// cast to an unsigned type. The model offers only copy actions, so the view does not remove
// dragged rows itself; any change to the list is left to the handler.
bool FilesTableModel::dropMimeData(const QMimeData* data, Qt::DropAction, int row, int, const QModelIndex& parent) {
  drop_(data, static_cast<std::size_t>(dropRowOf(row, parent, rowCount())));
  return true;
}

OperationsTableModel::OperationsTableModel(AppDelegate* const& controller, DropHandler drop, QObject* parent)
    : QAbstractListModel(parent), controller_(controller), drop_(std::move(drop)) {}

int OperationsTableModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid() || controller_ == nullptr) return 0;
  return static_cast<int>(controller_->jobEditor().operationsTableRecords().size());
}

QVariant OperationsTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const std::vector<OperationRecord>& records =
      controller_->jobEditor().operationsTableRecords();
  const OperationRecord& record = records[static_cast<std::size_t>(index.row())];
  // The final operation names its join lines only for the splits the initial one makes,
  // and only within one file's pipeline.
  const OperationRecord* initial = records.empty() ? nullptr : &records.front();
  const OperationRecord* final = records.empty() ? nullptr : &records.back();
  // With three records, row 1 is described against records 0 and 2; with one record both ends are
  // that record. Without a single selected file both are null.
  if (controller_->jobEditor().singleSelectedFile() == nullptr) initial = final = nullptr;
  const OperationDescription description = descriptionForOperation(record, initial, final);
  switch (role) {
    case Qt::DisplayRole: return qstr(description.title);
    case DescriptionRole: return qstr(description.description);
    case IconNameRole: return qstr(description.iconName);
    case Qt::ToolTipRole: return qstr(description.description);
    default: return {};
  }
}

Qt::ItemFlags OperationsTableModel::flags(const QModelIndex& index) const { return reorderableRowFlags(index); }

QStringList OperationsTableModel::mimeTypes() const { return {kOperationsDataType}; }

QMimeData* OperationsTableModel::mimeData(const QModelIndexList& indexes) const {
  return rowDragData(kOperationsDataType, rowsOf(indexes));
}

bool OperationsTableModel::dropMimeData(const QMimeData* data, Qt::DropAction, int row, int,
                                        const QModelIndex& parent) {
  // For data not dragged under this list's own type the handler is not called, and false tells Qt
  // that the drop was refused.
  if (!data->hasFormat(kOperationsDataType)) return false;
  drop_(data, static_cast<std::size_t>(dropRowOf(row, parent, rowCount())));
  return true;
}

// Each range goes out as one signal, its last row included: first 2 and last 4 redraw rows 2, 3
// and 4. There is no reset, so the view keeps its selection.
void OperationsTableModel::rowsChanged(const IndexSet& rows) {
  for (const IndexSet::Range& range : rows.ranges()) {
    emit dataChanged(index(static_cast<int>(range.first)), index(static_cast<int>(range.last)));
  }
}

PreviewTableModel::PreviewTableModel(AppDelegate* const& controller, PreviewTable table, QObject* parent)
    : QAbstractTableModel(parent), controller_(controller), table_(table) {}

// The column count and the meaning of each column change together, so the swap sits between the
// reset calls and attached views drop the old layout.
void PreviewTableModel::setColumns(const std::vector<PreviewColumn>& columns) {
  beginResetModel();
  columns_ = columns;
  endResetModel();
}

int PreviewTableModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid() || controller_ == nullptr) return 0;
  return static_cast<int>(controller_->previewPanel().numberOfRows(table_));
}

int PreviewTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

// An identifier such as "abc12" gives 12, and "abc" gives -1. The length test comes first because
// substr(3) throws on fewer than three characters. The column indexes the vector directly, so data
// checks it before calling.
std::int64_t PreviewTableModel::fieldNumber(int column) const {
  const std::string& identifier = columns_[static_cast<std::size_t>(column)].identifier;
  if (identifier.size() < 4) return -1;
  return integerValueOfText(std::string_view(identifier).substr(3)).value_or(-1);
}

QVariant PreviewTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) return {};
  const std::int64_t field = fieldNumber(index.column());
  if (field < 0) return {};
  const PreviewPanel& panel = controller_->previewPanel();
  switch (role) {
    case Qt::DisplayRole: return qstr(panel.cell(table_, index.row(), field).text);
    case Qt::FontRole: return QFontDatabase::systemFont(QFontDatabase::FixedFont);
    case Qt::TextAlignmentRole:
      return field == 0 ? QVariant(Qt::AlignCenter) : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::BackgroundRole:
      // Field 0 is never greyed; fields from 1 up are looked up by a tag made from table, row and
      // field.
      if (field >= 1 && panel.previewTableCellViewIsEmpty(PreviewPanel::cellTag(table_, index.row(), field))) {
        return QBrush(QColor::fromRgbF(0.5f, 0.5f, 0.5f, 1.0f));
      }
      return {};
    default: return {};
  }
}

QVariant PreviewTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
  if (role == Qt::DisplayRole) return qstr(columns_[static_cast<std::size_t>(section)].title);
  if (role == Qt::TextAlignmentRole) return Qt::AlignCenter;
  return {};
}

LogTableModel::LogTableModel(AppDelegate* const& controller, QObject* parent)
    : QAbstractTableModel(parent), controller_(controller) {}

void LogTableModel::reload() {
  beginResetModel();
  // Rows and cells are served from this one copy, so the count and the texts agree even if the log
  // grows before the next reload. Without a controller the table empties.
  entries_ = controller_ ? controller_->context().prepLog.entries() : std::vector<LogEntry>{};
  endResetModel();
}

int LogTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(entries_.size());
}

int LogTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 2; }

QVariant LogTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const LogEntry& entry = entries_[static_cast<std::size_t>(index.row())];
  if (role == Qt::DisplayRole) {
    // Column 1 is the entry's text; column 0 names the level, and levels without a case of their
    // own read as Info.
    if (index.column() == 1) return qstr(entry.text);
    switch (entry.level) {
      case LogLevel::Warning: return qstr(localized("Warning"));
      case LogLevel::Error: return qstr(localized("Error"));
      case LogLevel::LogNote: return qstr(localized("Note"));
      default: return qstr(localized("Info"));
    }
  }
  // The column is not tested, so the level and the text of a warning or error are coloured alike.
  if (role == Qt::ForegroundRole && (entry.level == LogLevel::Warning || entry.level == LogLevel::Error)) {
    return QBrush(entry.level == LogLevel::Error ? QColor(Qt::red) : QColor(0xb0, 0x60, 0x00));
  }
  return {};
}

QVariant LogTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  return section == 0 ? qstr(localized("Level")) : qstr(localized("Entry"));
}

}  // namespace quarlo
