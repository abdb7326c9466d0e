// One running application per data folder and settings file: a second `quarlo FILE` started
// as a user would (its own process, a relative path, its own working folder) hands the file
// to the running one and ends; a start without files only asks for the window; a socket
// file left by a crash does not stop the next start; other data folders or settings files
// have sockets of their own.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <cstring>
#include <memory>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "MainWindowHarness.h"
#include "ui/SingleInstance.h"

namespace quarlo {
namespace {

using namespace quarlo::testing;

// Every start of the application here uses a private data folder, settings and runtime
// folder, so the tests run beside each other and beside a Quarlo the developer has open.
class SecondStartTest : public ::testing::Test {
 protected:
  SecondStartTest() : savedRuntime_(qgetenv("XDG_RUNTIME_DIR")) {
    QDir base(root_.path());
    for (const char* folder : {"home", "config", "runtime", "work"}) base.mkpath(QString::fromLatin1(folder));
    QFile::setPermissions(path("runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", path("runtime").toUtf8());  // where this process looks for the socket too
  }
  ~SecondStartTest() override {
    for (auto& process : processes_) {
      if (process->state() != QProcess::NotRunning) {
        process->kill();
        process->waitForFinished();
      }
    }
    qputenv("XDG_RUNTIME_DIR", savedRuntime_);
  }

  QString path(const QString& relative) const { return QDir(root_.path()).filePath(relative); }
  QString path(const char* relative) const { return path(QString::fromLatin1(relative)); }
  QString dataFolder() const { return path("home"); }
  // Where QSettings keeps the settings of organization "Quarlo", application "Quarlo".
  QString settingsFile() const { return path("config/Quarlo/Quarlo.conf"); }

  QString writeFile(const char* relative, const QByteArray& bytes) {
    QFile file(path(relative));
    QDir().mkpath(QFileInfo(file).absolutePath());
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return QFileInfo(file).absoluteFilePath();
  }

  /// Starts the application in the folder "work" with `arguments`.
  QProcess& start(const QStringList& arguments) {
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QUARLO_HOME"), dataFolder());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), path("config"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), path("runtime"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process->setProcessEnvironment(environment);
    process->setWorkingDirectory(path("work"));
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->start(QStringLiteral(QUARLO_APP), arguments);
    EXPECT_TRUE(process->waitForStarted()) << process->errorString().toStdString();
    processes_.push_back(std::move(process));
    return *processes_.back();
  }

  /// Whether `process` ended within `limit`, serving this process's events meanwhile.
  static bool endsWithin(QProcess& process, std::chrono::seconds limit) {
    return runEventsUntil([&process] { return process.state() == QProcess::NotRunning; }, limit);
  }

 private:
  QTemporaryDir root_;
  QByteArray savedRuntime_;
  std::vector<std::unique_ptr<QProcess>> processes_;
};

std::vector<std::string> listedPaths(MainWindowHarness& h) {
  std::vector<std::string> paths;
  for (const InputFileRecord& file : h.files()) paths.push_back(file.filePath.value_or(""));
  return paths;
}

TEST_F(SecondStartTest, ASecondStartHandsItsFilesToTheRunningListAndEnds) {
  MainWindowHarness h;
  SingleInstance running(dataFolder(), settingsFile());
  ASSERT_FALSE(running.handOverToRunningInstance({}).has_value()) << "no instance runs yet";
  QObject::connect(&running, &SingleInstance::filesReceived,
                   [&h](const std::vector<std::string>& paths) { h.controller.handedOverFiles().openFiles(paths); });
  const QString relative = writeFile("work/data.csv", "a,b\n");
  const QString absolute = writeFile("elsewhere/other.tsv", "a\tb\n");

  QProcess& second = start({QStringLiteral("data.csv"), absolute});
  ASSERT_TRUE(endsWithin(second, std::chrono::seconds(2))) << "the second start is still running";
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.exitCode(), 0);
  ASSERT_TRUE(runEventsUntil([&h] { return h.files().size() == 2; }, std::chrono::seconds(2)));
  EXPECT_EQ(listedPaths(h), (std::vector<std::string>{relative.toStdString(), absolute.toStdString()}));
  EXPECT_EQ(h.controller.jobEditor().selectedFileIndexes(), (IndexSet{0, 1}));
  EXPECT_TRUE(h.controller.jobEditor().startedFromAppIcon());

  QProcess& withoutFiles = start({});
  ASSERT_TRUE(endsWithin(withoutFiles, std::chrono::seconds(2)));
  EXPECT_EQ(withoutFiles.exitCode(), 0);
  EXPECT_EQ(h.files().size(), 2u);
}

TEST_F(SecondStartTest, AStaleSocketFileDoesNotStopTheNextStart) {
  // What a crashed instance leaves: a socket file that no one listens at.
  const QByteArray socketFile = SingleInstance::socketPath(dataFolder(), settingsFile()).toUtf8();
  const int stale = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(static_cast<std::size_t>(socketFile.size()), sizeof(address.sun_path));
  std::memcpy(address.sun_path, socketFile.constData(), static_cast<std::size_t>(socketFile.size()));
  ASSERT_EQ(::bind(stale, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
  ::close(stale);
  ASSERT_TRUE(QFileInfo::exists(QString::fromUtf8(socketFile)));

  QProcess& first = start({});
  const bool listening = runEventsUntil([&] {
    if (first.state() == QProcess::NotRunning) return true;
    QLocalSocket probe;
    probe.connectToServer(QString::fromUtf8(socketFile));
    return probe.waitForConnected(100);
  });
  ASSERT_TRUE(listening);
  ASSERT_EQ(first.state(), QProcess::Running) << "the first start ended with status " << first.exitCode();

  writeFile("work/data.csv", "a,b\n");
  QProcess& second = start({QStringLiteral("data.csv")});
  ASSERT_TRUE(endsWithin(second, std::chrono::seconds(2))) << "the second start did not reach the first";
  EXPECT_EQ(second.exitCode(), 0);
  EXPECT_EQ(first.state(), QProcess::Running);
}

TEST(SingleInstance, EachDataFolderAndSettingsFileHasASocketOfItsOwn) {
  QTemporaryDir root;
  const QString home = root.filePath(QStringLiteral("home"));
  QDir().mkpath(home);
  const QString link = root.filePath(QStringLiteral("link"));
  ASSERT_TRUE(QFile::link(home, link));
  const QString settings = root.filePath(QStringLiteral("Quarlo.conf"));
  const QString base = SingleInstance::socketPath(home, settings);
  EXPECT_EQ(SingleInstance::socketPath(link, settings), base) << "the same folder through a link";
  EXPECT_EQ(SingleInstance::socketPath(home + QStringLiteral("/."), settings), base);
  EXPECT_NE(SingleInstance::socketPath(root.filePath(QStringLiteral("other")), settings), base);
  EXPECT_NE(SingleInstance::socketPath(home, root.filePath(QStringLiteral("Other.conf"))), base);

  SingleInstance one(home, settings);
  SingleInstance other(home, root.filePath(QStringLiteral("Other.conf")));
  EXPECT_FALSE(one.handOverToRunningInstance({}).has_value());
  EXPECT_FALSE(other.handOverToRunningInstance({}).has_value()) << "another settings file runs beside it";
}

}  // namespace
}  // namespace quarlo
