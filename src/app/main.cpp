// The desktop application: the user's locale for dates, the Qt application and its shell;
// the remembered input files come back, then the files named on the command line are added
// after them.
#include <QApplication>
#include <QStringList>

#include "engine/DateEnvironment.h"
#include "ui/DesktopShell.h"
#include "ui/QtMainThreadDispatcher.h"
#include "ui/SettingsUserDefaults.h"

int main(int argc, char** argv) {
  quarlo::initializeLocaleFromEnvironment();  // before any thread runs
  QApplication app(argc, argv);
  QApplication::setOrganizationName(QStringLiteral("Quarlo"));
  QApplication::setApplicationName(QStringLiteral("Quarlo"));
  QApplication::setApplicationVersion(QStringLiteral(QUARLO_VERSION));

  quarlo::SettingsUserDefaults defaults;
  quarlo::QtMainThreadDispatcher dispatcher;
  quarlo::DesktopShell shell(defaults, dispatcher);

  std::vector<std::string> files;
  const QStringList arguments = QApplication::arguments();
  for (qsizetype i = 1; i < arguments.size(); ++i) files.push_back(arguments[i].toStdString());
  shell.launch(files);
  // Termination is never refused; the files, the selection and the windows are remembered.
  QObject::connect(&app, &QApplication::aboutToQuit, &shell, [&] {
    shell.storeStateForQuit();
    defaults.sync();
  });
  return QApplication::exec();
}
