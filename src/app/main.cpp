// The desktop application: the user's locale for dates, the Qt application and its shell;
// the remembered input files come back, then the files named on the command line are added
// after them.
#include <chrono>

#include <QApplication>
#include <QIcon>
#include <QStringList>

#include "engine/DateEnvironment.h"
#include "ui/DesktopShell.h"
#include "ui/QtMainThreadDispatcher.h"
#include "ui/SettingsUserDefaults.h"
#include "ui/SingleInstance.h"

int main(int argc, char** argv) {
  quarlo::initializeLocaleFromEnvironment();  // before any thread runs
  QApplication app(argc, argv);
  QApplication::setOrganizationName(QStringLiteral("Quarlo"));
  QApplication::setApplicationName(QStringLiteral("Quarlo"));
  QApplication::setApplicationVersion(QStringLiteral(QUARLO_VERSION));
  QApplication::setDesktopFileName(QStringLiteral("quarlo"));
  QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("quarlo")));
  // A start while one runs for the same data folder and settings hands its files over and ends.
  quarlo::SingleInstance instance;
  const std::optional<int> handedOver = instance.handOverToRunningInstance(QApplication::arguments().mid(1));
  if (handedOver) return *handedOver;

  quarlo::SettingsUserDefaults defaults;
  quarlo::QtMainThreadDispatcher dispatcher;
  quarlo::DesktopShell shell(defaults, dispatcher);
  // A preview slower than this shows when it ends, with the window free meanwhile.
  shell.controller().previewPanel().setPreviewPatience(std::chrono::milliseconds(300));
  QObject::connect(&instance, &quarlo::SingleInstance::filesReceived, &shell,
                   [&](const std::vector<std::string>& paths) { shell.controller().handedOverFiles().openFiles(paths); });

  std::vector<std::string> files;
  const QStringList arguments = QApplication::arguments();
  for (qsizetype i = 1; i < arguments.size(); ++i) files.push_back(arguments[i].toStdString());
  shell.launch(files);
  // Termination is never refused; the files, the selection and the windows are remembered.
  QObject::connect(&app, &QApplication::aboutToQuit, &shell, [&] {
    shell.storeStateForQuit();
    defaults.sync();
  });
  const int status = QApplication::exec();
  // A job run under way is stopped and waited for as the shell goes; the window it would
  // update at its end is gone.
  dispatcher.stopServing();
  return status;
}
