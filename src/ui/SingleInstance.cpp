// The running instance's socket: a later start's request is the protocol tag, the files and
// the desktop's activation token; the running one answers one byte once it has taken them.
#include "ui/SingleInstance.h"

#include <cstdio>

#include <QApplication>
#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QMainWindow>
#include <QSettings>
#include <QStandardPaths>
#include <QWidget>

#include "model/DataFolder.h"

namespace quarlo {
namespace {

constexpr auto kProtocol = "quarlo-open-files-1";
constexpr char kAccepted = 1;
constexpr int kConnectMilliseconds = 1000;
// The running one takes the files between two events of its window; a modal dialog runs the
// events too. Only a hung instance takes this long.
constexpr int kAnswerMilliseconds = 10000;
constexpr int kLockMilliseconds = 10000;

// The same folder reached through a symbolic link is the same instance.
QString stablePath(const QString& path) {
  const QFileInfo info(path);
  const QString canonical = info.canonicalFilePath();
  return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

QString applicationSettingsFile() { return QSettings().fileName(); }

// The main window when no window of the application is active: the first shown top-level
// main window, else the first shown top-level window.
QWidget* frontWindow() {
  if (QWidget* active = QApplication::activeWindow()) return active;
  QWidget* any = nullptr;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (!widget->isVisible()) continue;
    if (qobject_cast<QMainWindow*>(widget)) return widget;
    if (any == nullptr) any = widget;
  }
  return any;
}

void bringToFront(const QString& activationToken) {
  QWidget* window = frontWindow();
  if (window == nullptr) return;
  // On Wayland the compositor raises a window only with the token the desktop gave the
  // start that asked; Qt reads it from the environment when the window asks to be active.
  if (!activationToken.isEmpty()) qputenv("XDG_ACTIVATION_TOKEN", activationToken.toUtf8());
  window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
  window->raise();
  window->activateWindow();
}

}  // namespace

SingleInstance::SingleInstance(QObject* parent)
    : SingleInstance(QString::fromStdString(applicationDataFolder().string()), applicationSettingsFile(), parent) {}

SingleInstance::SingleInstance(const QString& dataFolder, const QString& settingsFile, QObject* parent)
    : QObject(parent), socketPath_(socketPath(dataFolder, settingsFile)) {}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::socketPath(const QString& dataFolder, const QString& settingsFile) {
  QCryptographicHash hash(QCryptographicHash::Sha256);
  hash.addData(stablePath(dataFolder).toUtf8());
  hash.addData(QByteArrayView("\0", 1));
  hash.addData(stablePath(settingsFile).toUtf8());
  const QString name = QStringLiteral("quarlo-") + QString::fromLatin1(hash.result().toHex().left(16));
  return QDir(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)).filePath(name);
}

std::optional<int> SingleInstance::handOverToRunningInstance(const QStringList& files) {
  QStringList absolute;
  for (const QString& file : files) absolute << QFileInfo(file).absoluteFilePath();

  QLockFile lock(socketPath_ + QStringLiteral(".lock"));
  lock.setStaleLockTime(0);  // only a lock whose process is gone is stale
  if (!lock.tryLock(kLockMilliseconds)) {
    std::fprintf(stderr, "quarlo: could not lock %s; going on without it\n", qPrintable(lock.fileName()));
  }
  switch (sendToRunningInstance(absolute)) {
    case HandOver::Done: return 0;
    case HandOver::NoAnswer:
      std::fprintf(stderr, "quarlo: the running Quarlo did not answer; nothing was handed over to it\n");
      return 1;
    case HandOver::NoInstance: break;
  }
  listen();
  return std::nullopt;
}

SingleInstance::HandOver SingleInstance::sendToRunningInstance(const QStringList& files) {
  QLocalSocket socket;
  socket.connectToServer(socketPath_);
  if (!socket.waitForConnected(kConnectMilliseconds)) return HandOver::NoInstance;
  QByteArray request;
  QDataStream out(&request, QIODevice::WriteOnly);
  out << QString::fromLatin1(kProtocol) << files << qEnvironmentVariable("XDG_ACTIVATION_TOKEN");
  socket.write(request);
  if (!socket.waitForBytesWritten(kAnswerMilliseconds)) return HandOver::NoAnswer;
  while (socket.bytesAvailable() == 0) {
    if (!socket.waitForReadyRead(kAnswerMilliseconds)) return HandOver::NoAnswer;
  }
  char answer = 0;
  return socket.getChar(&answer) && answer == kAccepted ? HandOver::Done : HandOver::NoAnswer;
}

void SingleInstance::listen() {
  server_ = new QLocalServer(this);
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  connect(server_, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
  // Nothing answered at the socket (the lock keeps any other start from listening there
  // meanwhile), so a socket file still there was left by an instance that ended abruptly.
  QLocalServer::removeServer(socketPath_);
  if (!server_->listen(socketPath_)) {
    std::fprintf(stderr, "quarlo: later starts cannot reach this one (%s: %s)\n", qPrintable(socketPath_),
                 qPrintable(server_->errorString()));
  }
}

void SingleInstance::acceptConnections() {
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readRequest(socket); });
    if (socket->bytesAvailable() > 0) readRequest(socket);
  }
}

void SingleInstance::readRequest(QLocalSocket* socket) {
  QDataStream in(socket);
  in.startTransaction();
  QString protocol;
  QStringList files;
  QString activationToken;
  in >> protocol >> files >> activationToken;
  if (!in.commitTransaction()) {
    if (in.status() == QDataStream::ReadCorruptData) socket->abort();
    return;  // the rest is still on its way
  }
  if (protocol != QLatin1String(kProtocol)) {
    socket->abort();
    return;
  }
  std::vector<std::string> paths;
  for (const QString& file : files) paths.push_back(file.toStdString());
  emit filesReceived(paths);
  bringToFront(activationToken);
  socket->putChar(kAccepted);
  socket->disconnectFromServer();
}

}  // namespace quarlo
