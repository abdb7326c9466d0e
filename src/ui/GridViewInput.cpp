// Event routing, column widths and the background of the clipboard grid's view.
#include "ui/GridViewInput.h"

#include <QFontMetricsF>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTableView>
#include <algorithm>
#include <array>
#include <cmath>

#include "clipboard/GridColumnLayout.h"
#include "ui/DialogWidgets.h"
#include "ui/GridCellDelegate.h"

namespace quarlo {

GridModifiers gridModifiers(Qt::KeyboardModifiers modifiers) {
  GridModifiers flags = GridModifiers::kNone;
  if (modifiers.testFlag(Qt::ShiftModifier)) flags = flags | GridModifiers::kShift;
  if (modifiers.testFlag(Qt::ControlModifier)) flags = flags | GridModifiers::kControl;
  if (modifiers.testFlag(Qt::AltModifier)) flags = flags | GridModifiers::kAlt;
  return flags;
}

GridKey gridKey(int qtKey) {
  switch (qtKey) {
    case Qt::Key_Up: return GridKey::kUp;
    case Qt::Key_Down: return GridKey::kDown;
    case Qt::Key_Left: return GridKey::kLeft;
    case Qt::Key_Right: return GridKey::kRight;
    case Qt::Key_Tab: return GridKey::kTab;
    case Qt::Key_Backtab: return GridKey::kBacktab;
    case Qt::Key_Return: case Qt::Key_Enter: return GridKey::kReturn;
    case Qt::Key_Backspace: return GridKey::kBackspace;
    default: return GridKey::kOther;
  }
}

GridViewInput::GridViewInput(QTableView* view, ClipboardWorkspace& workspace, GridCellWindows& cellWindows)
    : QObject(view),
      view_(view),
      viewport_(view->viewport()),
      headerViewport_(view->horizontalHeader()->viewport()),
      interaction_(workspace, cellWindows, *this) {
  view->setSelectionMode(QAbstractItemView::NoSelection);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view->setAlternatingRowColors(true);
  view->setFocusPolicy(Qt::StrongFocus);
  view->setItemDelegate(new GridCellDelegate(interaction_, view));
  view->installEventFilter(this);
  view->viewport()->installEventFilter(this);
  QHeaderView* header = view->horizontalHeader();
  header->setSectionsClickable(true);
  header->viewport()->installEventFilter(this);
  connect(header, &QHeaderView::sectionClicked, this, [this](int section) {
    interaction_.tableViewDidClickTableColumn(section, gridModifiers(headerPressModifiers_));
  });
  // The view would fit a column to the rows in sight; the grid fits it to all of them.
  QObject::disconnect(header, SIGNAL(sectionHandleDoubleClicked(int)), view, nullptr);
  connect(header, &QHeaderView::sectionHandleDoubleClicked, this, [this](int section) {
    if (section >= 1) view_->setColumnWidth(section, sizeToFitWidth(section));
  });
}

bool GridViewInput::eventFilter(QObject* watched, QEvent* event) {
  // Only the remembered widgets are compared: the view also sends events (losing the focus)
  // while it is being destroyed, when it may no longer be asked for its parts.
  if (watched == viewport_) {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
        return mousePressed(event);
      case QEvent::Paint:
        paintAreaRightOfColumns();  // before the cells, which the view paints next
        break;
      case QEvent::Resize:
        if (view_->model() && refitsColumnsOnResize(static_cast<std::size_t>(view_->model()->columnCount()))) {
          fitColumns();
        }
        break;
      default:
        break;
    }
  } else if (watched == view_) {
    switch (event->type()) {
      case QEvent::KeyPress:
        return keyPressed(event);
      case QEvent::FocusIn:
      case QEvent::FocusOut:
        if (viewport_) viewport_->update();  // the highlight colour follows the focus
        break;
      default:
        break;
    }
  } else if (watched == headerViewport_ && event->type() == QEvent::MouseButtonPress) {
    headerPressModifiers_ = static_cast<QMouseEvent*>(event)->modifiers();
  }
  return false;
}

bool GridViewInput::mousePressed(QEvent* event) {
  auto* mouse = static_cast<QMouseEvent*>(event);
  if (mouse->button() != Qt::LeftButton) return false;
  // Where the platform sends the second press of a double click as well, the double-click
  // event that follows is the one that counts.
  if (event->type() == QEvent::MouseButtonPress && mouse->flags().testFlag(Qt::MouseEventCreatedDoubleClick)) {
    return false;
  }
  const QPoint at = mouse->position().toPoint();
  const int clickCount = event->type() == QEvent::MouseButtonDblClick ? 2 : 1;
  view_->setFocus(Qt::MouseFocusReason);
  interaction_.mouseDown(view_->rowAt(at.y()), view_->columnAt(at.x()), clickCount, gridModifiers(mouse->modifiers()));
  return clickCount >= 2;  // single clicks still reach the view's own handling
}

bool GridViewInput::keyPressed(QEvent* event) {
  auto* key = static_cast<QKeyEvent*>(event);
  if (key->matches(QKeySequence::SelectAll)) {
    interaction_.rowsTableViewSelectAllMenuItemClicked();
    return true;
  }
  return interaction_.keyPressed(gridKey(key->key()), gridModifiers(key->modifiers()));
}

void GridViewInput::redrawGrid() {
  view_->viewport()->update();
  emit selectionChanged();
}

void GridViewInput::focusMoved(std::int64_t previousRow, std::int64_t previousColumn, std::int64_t row,
                               std::int64_t column) {
  const QAbstractItemModel* model = view_->model();
  if (!model) return;
  const auto cell = [model](std::int64_t r, std::int64_t c) {
    return model->index(static_cast<int>(r), static_cast<int>(c + 1));
  };
  if (previousRow >= 0 && previousColumn >= 0) {
    view_->viewport()->update(view_->visualRect(cell(previousRow, previousColumn)));
  }
  view_->viewport()->update(view_->visualRect(cell(row, column)));
  view_->scrollTo(cell(row, column));
}

void GridViewInput::paintAreaRightOfColumns() {
  const QAbstractItemModel* model = view_->model();
  if (!model) return;
  const int columns = model->columnCount();
  QWidget* viewport = view_->viewport();
  const int right =
      columns == 0 ? 0 : std::max(0, view_->columnViewportPosition(columns - 1) + view_->columnWidth(columns - 1));
  const QHeaderView* rows = view_->verticalHeader();
  const int bottom = std::min(viewport->height(), rows->length() - rows->offset());
  if (right >= viewport->width() || bottom <= 0) return;
  QPainter painter(viewport);
  painter.fillRect(QRect(right, 0, viewport->width() - right, bottom), gridAreaRightOfColumnsFill());
}

void GridViewInput::fitColumns() {
  const QAbstractItemModel* model = view_->model();
  if (!model || model->columnCount() == 0) return;
  const GridColumnLayout layout = resizeClipboardTableViewColumns(interaction_.workspace().displayedColumnCount(),
                                                                  view_->viewport()->width(), view_->columnWidth(0));
  QHeaderView* header = view_->horizontalHeader();
  const int width = std::max(header->minimumSectionSize(), static_cast<int>(layout.dataColumnWidth));
  const int columns = std::min(model->columnCount(), static_cast<int>(layout.dataColumnCount) + 1);
  for (int t = 1; t < columns; ++t) header->resizeSection(t, width);
}

int GridViewInput::sizeToFitWidth(int viewColumn) const {
  if (viewColumn < 1) return view_->columnWidth(viewColumn);
  const auto column = static_cast<std::size_t>(viewColumn - 1);
  const QFontMetricsF metrics(view_->font());
  // Shaping a text costs microseconds, which over a million rows is a wait of seconds; a
  // text of printable ASCII is as wide as its characters' advances together (exactly so in
  // a fixed-pitch font; kerning can only make it narrower), so only other texts are shaped.
  std::array<double, 128> advances{};
  for (int ch = ' '; ch < 127; ++ch) advances[static_cast<std::size_t>(ch)] = metrics.horizontalAdvance(QChar(ch));
  double widest = 0;
  for (const GridRow& row : interaction_.workspace().clipboardDataArray()) {
    if (column >= row.size()) continue;
    const std::string& text = row[column];
    double width = 0;
    for (const char ch : text) {
      const auto byte = static_cast<unsigned char>(ch);
      if (byte < ' ' || byte >= 127) {
        width = metrics.horizontalAdvance(qstr(text));
        break;
      }
      width += advances[byte];
    }
    widest = std::max(widest, width);
  }
  return static_cast<int>(std::ceil(sizeToFitColumnWidth(widest)));
}

}  // namespace quarlo
