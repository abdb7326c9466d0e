// A help button: a small "?" button beside the controls it explains. Pressing it shows its
// tooltip in a modal alert, so the help can be read without hovering (and by a screen reader).
#pragma once

#include <QToolButton>

namespace quarlo {

class HelpButton : public QToolButton {
  Q_OBJECT
 public:
  /// `help` is the tooltip and the alert's text; empty for a button without help.
  explicit HelpButton(const QString& help, QWidget* parent = nullptr);
};

}  // namespace quarlo
