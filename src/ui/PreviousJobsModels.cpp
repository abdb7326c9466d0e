// The Previous Jobs window's models and the job name cell.
#include "ui/PreviousJobsModels.h"

#include <QApplication>
#include <QPainter>

#include "model/Localized.h"
#include "ui/DialogWidgets.h"
#include "ui/MainWindowModels.h"

namespace quarlo {

namespace {
// Adapts the previous jobs controller's lists to Qt models and paints the job name cell with its
// badge. The models keep no copy: counts and texts are asked from the controller when a view needs
// them, so a change to a list has to be followed by a reload or a row update. An edited name goes
// back to the controller through setData. The delegate learns the kind of job through a role of
// its own, and badge, text and editor are placed from the same two sizes so that they line up.
constexpr int kBadgeSize = 16;
constexpr int kBadgeMargin = 4;
}  // namespace

JobsTableModel::JobsTableModel(PreviousJobs& jobs, QObject* parent) : QAbstractTableModel(parent), jobs_(jobs) {}

// The range spans both columns, so the saved date is redrawn with the name. The selection stays,
// unlike after reload().
void JobsTableModel::rowChanged(std::size_t row) {
  emit dataChanged(index(static_cast<int>(row), LastSaved), index(static_cast<int>(row), JobName));
}

int JobsTableModel::rowCount(const QModelIndex& parent) const {
  // A valid parent is a cell, and cells have no children; the table itself is asked for with an
  // invalid parent.
  return parent.isValid() ? 0 : static_cast<int>(jobs_.jobsCount());
}

int JobsTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 2; }

QVariant JobsTableModel::data(const QModelIndex& index, int role) const {
  // The controller's list can be shorter than the view still believes until the reload, and such a
  // row gets an empty answer instead of a lookup past the end.
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const auto row = static_cast<std::size_t>(index.row());
  if (index.column() == LastSaved) {
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) return qstr(jobs_.jobDateText(row));
    return {};
  }
  switch (role) {
    case Qt::DisplayRole:
    // The same text serves the editor, so editing starts from the current name and not from an
    // empty line.
    case Qt::EditRole: return qstr(jobs_.jobName(row));
    case ClipboardBadgeRole: return jobs_.jobBadgeIsClipboard(row);
    case Qt::AccessibleTextRole:
      // The badge is drawn, not written: a screen reader says the kind in words.
      return qstr(jobs_.jobName(row)) + QStringLiteral(" (") +
             qstr(localized(jobs_.jobBadgeIsClipboard(row) ? "clipboard job" : "file job")) + QStringLiteral(")");
    default: return {};
  }
}

QVariant JobsTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  return qstr(localized(section == LastSaved ? "Last Saved" : "Job Name"));
}

Qt::ItemFlags JobsTableModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags flags = QAbstractTableModel::flags(index);
  // The edit triggers are set for the whole table; this flag is what limits editing to the name
  // column.
  if (index.isValid() && index.column() == JobName) flags |= Qt::ItemIsEditable;
  return flags;
}

bool JobsTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || index.column() != JobName || role != Qt::EditRole) return false;
  jobs_.saveJobName(stdstr(value.toString()), static_cast<std::size_t>(index.row()));
  // True says that the name was handed over, not that the job was renamed. No dataChanged is
  // emitted here: the redraw is left to the controller, through rowChanged() or reload().
  return true;
}

SavedFilesTableModel::SavedFilesTableModel(PreviousJobs& jobs, QObject* parent) : QAbstractListModel(parent), jobs_(jobs) {}

int SavedFilesTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(jobs_.previousJobFilesArray().size());
}

QVariant SavedFilesTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const SavedFileRecord& file = jobs_.previousJobFilesArray()[static_cast<std::size_t>(index.row())];
  switch (role) {
    case Qt::DisplayRole: return qstr(file.fileName);
    case Qt::ToolTipRole: return qstr(file.filePath);
    default: return {};
  }
}

QVariant SavedFilesTableModel::headerData(int, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  // A list model has a single column, so the section number does not matter.
  return qstr(localized("File Name"));
}

SavedOperationsTableModel::SavedOperationsTableModel(PreviousJobs& jobs, QObject* parent)
    : QAbstractListModel(parent), jobs_(jobs) {}

int SavedOperationsTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(jobs_.previousJobFileOperationsArray().size());
}

QVariant SavedOperationsTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  // The whole record is asked for on each role, so drawing one row makes this call several times.
  const OperationDescription description = jobs_.operationsTableRow(static_cast<std::size_t>(index.row()));
  switch (role) {
    case Qt::DisplayRole: return qstr(description.title);
    // This role, the icon name and the display role are the ones OperationRowDelegate reads, which
    // lets it draw these rows unchanged.
    case DescriptionRole:
    case Qt::ToolTipRole: return qstr(description.description);
    case IconNameRole: return qstr(description.iconName);
    default: return {};
  }
}

QColor JobNameDelegate::badgeColor(bool clipboardJob) {
  return clipboardJob ? QColor(185, 234, 194) : QColor(185, 194, 234);
}

void JobNameDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyleOptionViewItem item = option;
  initStyleOption(&item, index);
  const QString name = item.text;
  // The name is kept aside and blanked here, so the style paints only the background and the
  // selection, and the name can be drawn to the right of the badge.
  item.text.clear();
  const QWidget* widget = option.widget;
  QStyle* style = widget ? widget->style() : QApplication::style();
  style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);

  const bool clipboardJob = index.data(ClipboardBadgeRole).toBool();
  // The 1 makes up for center() rounding down on even heights: in a row 30 high at 0 the centre is
  // 14, the badge starts at 7 and ends at 22, with 7 free on both sides.
  const QRect badge(option.rect.left() + kBadgeMargin, option.rect.center().y() - kBadgeSize / 2 + 1, kBadgeSize,
                    kBadgeSize);
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  painter->setPen(Qt::NoPen);
  painter->setBrush(badgeColor(clipboardJob));
  painter->drawRoundedRect(badge, 3, 3);
  // The letter is black in selected rows too, because the badge colours are fixed and do not
  // follow the palette.
  painter->setPen(Qt::black);
  QFont letter = option.font;
  letter.setBold(true);
  painter->setFont(letter);
  painter->drawText(badge, Qt::AlignCenter, clipboardJob ? QStringLiteral("C") : QStringLiteral("P"));
  const bool selected = option.state & QStyle::State_Selected;
  painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
  painter->setFont(option.font);
  // The name starts 16 + 2 * 4 = 24 pixels in and ends 4 before the right edge.
  const QRect text = option.rect.adjusted(kBadgeSize + 2 * kBadgeMargin, 0, -kBadgeMargin, 0);
  painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                    option.fontMetrics.elidedText(name, Qt::ElideRight, text.width()));
  painter->restore();
}

// The editor starts at the same 24 pixels as the drawn name, so the badge stays visible during
// editing.
void JobNameDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const {
  editor->setGeometry(option.rect.adjusted(kBadgeSize + 2 * kBadgeMargin, 0, 0, 0));
}

}  // namespace quarlo
