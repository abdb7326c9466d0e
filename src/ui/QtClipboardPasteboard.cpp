// Plain text in and out of the CLIPBOARD selection.
#include "ui/QtClipboardPasteboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace quarlo {

// Both directions use the application's QClipboard; reading gives nullopt when there is no MIME
// data or it offers no text.
std::optional<std::string> QtClipboardPasteboard::readText() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
  if (data == nullptr || !data->hasText()) return std::nullopt;
  return data->text().toStdString();
}

bool QtClipboardPasteboard::writeText(std::string_view text) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  // The view need not end in a NUL, so its length goes along.
  const QString written = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  clipboard->setText(written, QClipboard::Clipboard);
  return clipboard->text(QClipboard::Clipboard) == written;
}

}  // namespace quarlo
