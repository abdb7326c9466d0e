// Showing files in the file manager over a private session bus: a file manager on the bus
// receives the files as URIs and nothing else is opened; with none on the bus, one that
// refuses, or no bus at all, the folder is opened instead.
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusError>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "MainWindowHarness.h"
#include "ui/FileManagerReveal.h"

namespace quarlo {
namespace {

using namespace quarlo::testing;

// A bus daemon of the test's own, with no services it could start: only what a test
// registers answers there.
class PrivateBus {
 public:
  PrivateBus() {
    const QString config = folder_.filePath(QStringLiteral("bus.conf"));
    QFile file(config);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
                              "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                              "<busconfig><type>session</type><listen>unix:dir=%1</listen><auth>EXTERNAL</auth>"
                              "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                              "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy>"
                              "</busconfig>\n")
                   .arg(folder_.path())
                   .toUtf8());
    file.close();
    daemon_.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                                                  QStringLiteral("--print-address=1")});
    EXPECT_TRUE(daemon_.waitForStarted()) << "dbus-daemon: " << daemon_.errorString().toStdString();
    while (!daemon_.canReadLine() && daemon_.waitForReadyRead(10000)) {
    }
    address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
  }
  ~PrivateBus() {
    for (const QString& name : names_) QDBusConnection::disconnectFromBus(name);
    daemon_.kill();
    daemon_.waitForFinished();
  }

  /// A new connection to the bus.
  QDBusConnection connect() {
    static int connections = 0;  // a name is not used again, even after its bus is gone
    const QString name = QStringLiteral("test-connection-%1").arg(++connections);
    names_ << name;
    return QDBusConnection::connectToBus(address_, name);
  }

 private:
  QTemporaryDir folder_;
  QProcess daemon_;
  QString address_;
  QStringList names_;
};

class FakeFileManager : public QObject, protected QDBusContext {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

 public:
  explicit FakeFileManager(bool refuses) : refuses_(refuses) {}
  std::vector<QStringList> shown;
  int calls = 0;

 public slots:
  void ShowItems(const QStringList& uris, const QString& startupId) {
    Q_UNUSED(startupId);
    ++calls;
    if (refuses_) {
      sendErrorReply(QDBusError::Failed, QStringLiteral("cannot show those"));
      return;
    }
    shown.push_back(uris);
  }

 private:
  bool refuses_;
};

enum class FileManager { Answers, Refuses, Absent, NoBus };

struct RevealCase {
  const char* name;
  FileManager fileManager;
  bool revealFolder;  // the folder itself, as Show Output Folder does; else two files in it
  bool selected;      // the file manager selected the items
};

TEST(FileManagerReveal, TheFileManagerSelectsTheItemsElseTheFolderIsOpened) {
  const RevealCase cases[] = {
      {"a file manager selects the files", FileManager::Answers, false, true},
      {"a file manager selects the folder", FileManager::Answers, true, true},
      {"a file manager that refuses", FileManager::Refuses, false, false},
      {"no file manager on the bus", FileManager::Absent, false, false},
      {"no file manager, a folder", FileManager::Absent, true, false},
      {"no bus at all", FileManager::NoBus, false, false},
  };
  QTemporaryDir scratch;
  const QString folder = scratch.filePath(QStringLiteral("out put"));
  QDir().mkpath(folder);
  const std::vector<std::string> files = {(folder + QStringLiteral("/a b.csv")).toStdString(),
                                          (folder + QStringLiteral("/c.csv")).toStdString()};
  const QString folderUri = QUrl::fromLocalFile(folder).toString(QUrl::FullyEncoded);
  for (const RevealCase& c : cases) {
    SCOPED_TRACE(c.name);
    PrivateBus bus;
    QDBusConnection caller =
        c.fileManager == FileManager::NoBus ? QDBusConnection(QStringLiteral("none")) : bus.connect();
    FakeFileManager fileManager(c.fileManager == FileManager::Refuses);
    if (c.fileManager == FileManager::Answers || c.fileManager == FileManager::Refuses) {
      QDBusConnection service = bus.connect();
      ASSERT_TRUE(service.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &fileManager,
                                         QDBusConnection::ExportAllSlots));
      ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.FileManager1")));
    }
    std::vector<QUrl> opened;
    const std::vector<std::string> items = c.revealFolder ? std::vector<std::string>{folder.toStdString()} : files;
    const bool asked = showItemsInFileManager(items, caller, [&opened](const QUrl& url) {
      opened.push_back(url);
      return true;
    });
    EXPECT_TRUE(asked);

    ASSERT_TRUE(runEventsUntil([&] { return !fileManager.shown.empty() || !opened.empty(); },
                               std::chrono::seconds(15)));
    if (c.selected) {
      const QStringList expected =
          c.revealFolder ? QStringList{folderUri}
                         : QStringList{folderUri + QStringLiteral("/a%20b.csv"), folderUri + QStringLiteral("/c.csv")};
      ASSERT_EQ(fileManager.shown.size(), 1u);
      EXPECT_EQ(fileManager.shown[0], expected);
      EXPECT_FALSE(runEventsUntil([&opened] { return !opened.empty(); }, std::chrono::seconds(1)))
          << "the folder was opened although the file manager answered";
    } else {
      ASSERT_EQ(opened.size(), 1u);
      EXPECT_EQ(opened[0], QUrl::fromLocalFile(folder)) << "the folder the items are in, or the folder itself";
      EXPECT_EQ(fileManager.calls, c.fileManager == FileManager::Refuses ? 1 : 0);
    }
  }
}

// Where nothing on the bus offers the call, the caller learns at once that the folder could
// not be opened either, so it can say so.
TEST(FileManagerReveal, NoFileManagerAndNoHandlerIsReportedAtOnce) {
  QTemporaryDir scratch;
  PrivateBus bus;
  int attempts = 0;
  EXPECT_FALSE(showItemsInFileManager({scratch.path().toStdString()}, bus.connect(), [&attempts](const QUrl&) {
    ++attempts;
    return false;
  }));
  EXPECT_EQ(attempts, 1);
}

}  // namespace
}  // namespace quarlo

#include "FileManagerRevealTest.moc"
