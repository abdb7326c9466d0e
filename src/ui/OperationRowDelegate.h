// How a row of the operations list is drawn: the operation's icon, its title and below it
// the description, 34 points high; a selected row shows the icon's "white-" drawing and the
// highlighted text colour.
#pragma once

#include <QStyledItemDelegate>

namespace quarlo {

class OperationRowDelegate : public QStyledItemDelegate {
 public:
  static constexpr int kRowHeight = 34;

  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  /// The icon image name a row shows: "white-" + name when selected, the plain name otherwise.
  static QString shownIconName(const QString& iconName, bool selected);
};

/// The icon drawing `name` (an operation icon name, possibly "white-..."), `size` pixels square.
QPixmap operationIcon(const QString& name, int size);

}  // namespace quarlo
