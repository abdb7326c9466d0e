// Drawing the rows of the operations list.
#include "ui/OperationRowDelegate.h"

#include <QApplication>
#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

#include "ui/MainWindowModels.h"

namespace quarlo {

// Draws a list row in two passes: the style paints the background with text and icon blanked, then
// the icon, a bold title and a smaller description go on top. The icon name comes from the model
// and takes or loses its "white-" prefix by the selection before it is looked up as an SVG
// resource. Rendered pixmaps stay in one static cache for the life of the process, and QPixmap
// ties the drawing to the GUI thread.
QPixmap operationIcon(const QString& name, int size) {
  // Rendered once per name and size: the list redraws rows on every selection change.
  static QHash<QString, QPixmap> cache;
  const QString key = name + QLatin1Char('@') + QString::number(size);
  if (const auto found = cache.constFind(key); found != cache.constEnd()) return *found;
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QSvgRenderer renderer(QStringLiteral(":/icons/%1.svg").arg(name));
  if (renderer.isValid()) {
    QPainter painter(&pixmap);
    renderer.render(&painter);
  }
  // A drawing that is not valid is stored too, as a transparent square, so it is not loaded again
  // on the next redraw.
  cache.insert(key, pixmap);
  return pixmap;
}

QString OperationRowDelegate::shownIconName(const QString& iconName, bool selected) {
  const QString prefix = QStringLiteral("white-");
  if (selected && !iconName.startsWith(prefix)) return prefix + iconName;
  if (!selected && iconName.startsWith(prefix)) return iconName.mid(prefix.size());
  return iconName;
}

void OperationRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyleOptionViewItem background = option;
  initStyleOption(&background, index);
  // This has to follow initStyleOption, which fills both from the model; otherwise the style would
  // draw them beneath the ones painted below.
  background.text.clear();
  background.icon = {};
  const QWidget* widget = option.widget;
  QStyle* style = widget ? widget->style() : QApplication::style();
  style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);

  const bool selected = option.state & QStyle::State_Selected;
  // A row 34 high leaves 30 here: the icon of 24 starts 3 below the top, and title and description
  // get 15 each.
  const QRect rect = option.rect.adjusted(6, 2, -6, -2);
  const int iconSize = 24;
  const QString icon = shownIconName(index.data(IconNameRole).toString(), selected);
  painter->drawPixmap(rect.left(), rect.top() + (rect.height() - iconSize) / 2, operationIcon(icon, iconSize));

  const QRect text = rect.adjusted(iconSize + 8, 0, 0, 0);
  const QPalette::ColorGroup group = option.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive;
  painter->save();
  painter->setPen(option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
  QFont title = option.font;
  title.setBold(true);
  painter->setFont(title);
  const QRect titleRect(text.left(), text.top(), text.width(), text.height() / 2);
  painter->drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter,
                    QFontMetrics(title).elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, text.width()));
  QFont detail = option.font;
  detail.setPointSizeF(detail.pointSizeF() * 0.85);
  painter->setFont(detail);
  const QRect detailRect(text.left(), titleRect.bottom(), text.width(), text.height() - titleRect.height());
  painter->drawText(detailRect, Qt::AlignLeft | Qt::AlignVCenter,
                    QFontMetrics(detail).elidedText(index.data(DescriptionRole).toString(), Qt::ElideRight, text.width()));
  painter->restore();
}

// The height is the same for each row, which a view with uniform item sizes relies on.
QSize OperationRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  return {QStyledItemDelegate::sizeHint(option, index).width(), kRowHeight};
}

}  // namespace quarlo
