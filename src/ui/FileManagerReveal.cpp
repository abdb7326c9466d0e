// The FileManager1 call, answered or not, and the folder opened when it cannot be made.
#include "ui/FileManagerReveal.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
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

constexpr auto kFileManagerService = "org.freedesktop.FileManager1";

// Whether a program on the bus offers the file manager call, running or started on demand.
bool fileManagerOnBus(const QDBusConnection& bus) {
  QDBusConnectionInterface* names = bus.interface();
  if (names == nullptr) return false;
  const QString service = QString::fromLatin1(kFileManagerService);
  if (names->isServiceRegistered(service).value()) return true;
  const QDBusReply<QStringList> activatable = names->call(QStringLiteral("ListActivatableNames"));
  return activatable.isValid() && activatable.value().contains(service);
}

}  // namespace

bool showItemsInFileManager(const std::vector<std::string>& paths, const QDBusConnection& bus, OpenFolder openFolder) {
  if (paths.empty()) return true;
  const QFileInfo first(qstr(paths.front()));
  const QUrl folder = QUrl::fromLocalFile(first.isDir() ? first.absoluteFilePath() : first.absolutePath());
  auto fallBack = [folder, openFolder = std::move(openFolder)] {
    return openFolder ? openFolder(folder) : QDesktopServices::openUrl(folder);
  };
  if (!bus.isConnected() || !fileManagerOnBus(bus)) return fallBack();
  QStringList uris;
  for (const std::string& path : paths) {
    uris << QUrl::fromLocalFile(QFileInfo(qstr(path)).absoluteFilePath()).toString(QUrl::FullyEncoded);
  }
  const QString service = QString::fromLatin1(kFileManagerService);
  QDBusMessage call = QDBusMessage::createMethodCall(service, QStringLiteral("/org/freedesktop/FileManager1"), service,
                                                     QStringLiteral("ShowItems"));
  call << uris << QString();  // no startup notification id
  auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, kAnswerMilliseconds));
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                   [fallBack = std::move(fallBack)](QDBusPendingCallWatcher* done) {
                     if (done->isError()) fallBack();
                     done->deleteLater();
                   });
  return true;
}

}  // namespace quarlo
