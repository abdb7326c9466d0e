/*
 * A small button that carries its help text as tooltip and shows the same text in a message box
 * when clicked.
 */
#include "ui/HelpButton.h"

#include <QMessageBox>

#include "editor/HelpText.h"
#include "model/Localized.h"
#include "ui/DialogWidgets.h"

namespace quarlo {

HelpButton::HelpButton(const QString& help, QWidget* parent) : QToolButton(parent) {
  setText(QStringLiteral("?"));
  setToolTip(help);
  setAccessibleName(qstr(localized("Help")));
  setAccessibleDescription(help);
  connect(this, &QToolButton::clicked, this, [this] {
    QMessageBox box(window());
    // The text is read at click time, so a later setToolTip also changes the alert.
    box.setText(qstr(helpButtonPressed(stdstr(toolTip()))));
    box.exec();
  });
}

}  // namespace quarlo
