// The FileManager1 call, answered or not, and the folder opened when it cannot be made.
#include "ui/FileManagerReveal.h"

#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QFileInfo>
#include <QStringList>

#include "ui/DialogWidgets.h"

namespace quarlo {
namespace {

// A file manager started by the bus for this call may take a few seconds to come up; one
// that has not answered by then is not expected to, and the folder is opened instead.
constexpr int kAnswerMilliseconds = 10000;

}  // namespace

void showItemsInFileManager(const std::vector<std::string>& paths, const QDBusConnection& bus, OpenFolder openFolder) {
  if (paths.empty()) return;
  const QFileInfo first(qstr(paths.front()));
  const QUrl folder = QUrl::fromLocalFile(first.isDir() ? first.absoluteFilePath() : first.absolutePath());
  auto fallBack = [folder, openFolder = std::move(openFolder)] {
    if (openFolder) {
      openFolder(folder);
    } else {
      QDesktopServices::openUrl(folder);
    }
  };
  if (!bus.isConnected()) {
    fallBack();
    return;
  }
  QStringList uris;
  for (const std::string& path : paths) {
    uris << QUrl::fromLocalFile(QFileInfo(qstr(path)).absoluteFilePath()).toString(QUrl::FullyEncoded);
  }
  QDBusMessage call = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
      QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
  call << uris << QString();  // no startup notification id
  auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, kAnswerMilliseconds));
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                   [fallBack = std::move(fallBack)](QDBusPendingCallWatcher* done) {
                     if (done->isError()) fallBack();
                     done->deleteLater();
                   });
}

}  // namespace quarlo
