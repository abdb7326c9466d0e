// One running application per data folder and settings file. A later `quarlo FILE...` (the
// file manager's "Open With", or a second start from the menu) finds the running one through
// a local socket in the user's runtime folder, hands it the files as absolute paths, and
// exits; without files it only brings the running window to the front. Two data folders, or
// a test's private settings, get sockets of their own, so they run side by side.
//
// A socket file left behind by a crash answers no one: the next start removes it and
// listens in its place. Deciding that is done under a lock file, so two starts at the same
// moment cannot both become the running instance.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QObject>
#include <QString>
#include <QStringList>

class QLocalServer;
class QLocalSocket;

namespace quarlo {

class SingleInstance : public QObject {
  Q_OBJECT
 public:
  /// The socket of the application's own data folder and settings file (the QApplication's
  /// organization and application names must be set).
  explicit SingleInstance(QObject* parent = nullptr);
  /// The socket of one data folder and settings file.
  SingleInstance(const QString& dataFolder, const QString& settingsFile, QObject* parent = nullptr);
  ~SingleInstance() override;

  /// The socket's path: in the runtime folder, named after a hash of both paths.
  static QString socketPath(const QString& dataFolder, const QString& settingsFile);

  /// At launch, with the files of the command line. When an instance already runs, hands
  /// them over (made absolute against this process's working folder) and returns this
  /// process's exit status: 0 when the running one took them, 1 when it did not answer.
  /// Otherwise this process becomes the running instance, listening for later starts, and
  /// nullopt is returned.
  std::optional<int> handOverToRunningInstance(const QStringList& files);

 signals:
  /// A later start handed over these absolute paths (none when it only asked for the window).
  void filesReceived(const std::vector<std::string>& files);

 private:
  enum class HandOver { Done, NoInstance, NoAnswer };
  HandOver sendToRunningInstance(const QStringList& files);
  void listen();
  void acceptConnections();
  void readRequest(QLocalSocket* socket);

  QString socketPath_;
  QLocalServer* server_ = nullptr;
};

}  // namespace quarlo
