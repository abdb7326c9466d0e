// The application quit and started again over one settings file, as a user does: the files
// (given by relative paths), their pipelines, the selection and the windows come back as they
// were (the Clipboard Data window reading the clipboard first); and the Preferences window, whose changes the next file added sees.
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QTest>
#include <fstream>

#include "MainWindowHarness.h"
#include "editor/MainWindowDefaults.h"
#include "model/Bookmark.h"
#include "model/OperationCode.h"
#include "ui/ClipboardDataWindow.h"
#include "ui/PreferencesWindow.h"
#include "ui/PreviousJobsWindow.h"
#include "ui/SettingsUserDefaults.h"

namespace quarlo {
namespace {

using namespace quarlo::testing;
namespace fs = std::filesystem;

// Runs in `folder` as the working folder until the end of the scope.
class WorkingFolder {
 public:
  // The old folder is saved in the initializer, before the body changes it. The working folder
  // belongs to the whole process, so other threads see the change too.
  explicit WorkingFolder(const fs::path& folder) : old_(fs::current_path()) { fs::current_path(folder); }
  ~WorkingFolder() { fs::current_path(old_); }

 private:
  fs::path old_;
};

// One run of the application: a shell over the settings file, and the shell's window of
// another kind than the main window.
struct ApplicationRun {
  // The casts give both branches the common type QMainWindow&, which the conditional needs to bind
  // a reference. Any kind other than PreviousJobs selects the Clipboard Data window.
  ApplicationRun(const QString& settingsPath, const fs::path& home, KeyWindow otherKind)
      : defaults(settingsPath),
        shell(defaults, dispatcher, [home] { return home; }),
        other(otherKind == KeyWindow::PreviousJobs ? static_cast<QMainWindow&>(shell.previousJobsWindow())
                                                   : static_cast<QMainWindow&>(shell.clipboardDataWindow())) {}

  // The order of these members matters: they are built from top to bottom, and the shell is given
  // the settings and the dispatcher, so both must exist before it. Destruction runs the other way,
  // which ends the shell first.
  SettingsUserDefaults defaults;
  QtMainThreadDispatcher dispatcher;
  DesktopShell shell;
  // Refers to a window obtained from `shell`, so it must be initialized after it; nothing is owned
  // here.
  QMainWindow& other;
};

QStringList settingsLines(const QString& path) {
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
}

TEST(ShellSession, QuitAndRelaunchBringBackFilesPipelinesSelectionAndWindows) {
  QTemporaryDir folder;
  const fs::path root = folder.path().toStdString();
  fs::create_directories(root / "data");
  std::ofstream(root / "data" / "customers.csv") << "name,city\nAda,Rome\n";
  std::ofstream(root / "data" / "orders.csv") << "id,total\n1,20\n";
  const QString settings = folder.filePath("Quarlo.conf");
  {
    // The block ends the first run completely before the second is built over the same settings
    // file.
    ApplicationRun first(settings, root, KeyWindow::PreviousJobs);
    {
      // Only the launch happens inside the folder. The relative paths must be resolved by then,
      // because the old working folder is back before anything else is done with the files.
      const WorkingFolder inFolder(root);
      first.shell.launch({"data/customers.csv", "./data/orders.csv"});
    }
    JobEditor& editor = first.shell.controller().jobEditor();
    ASSERT_EQ(editor.inputFilesArray().size(), 2u);
    editor.selectFiles(IndexSet{1});
    // The text has to be in the operation's window before addOperation, which builds the new
    // record from it; the second run finds it again as Arg1.
    editor.operationWindows().skipLine.text = "total";
    // Inserted at position 1 of the second file's pipeline. That pipeline had two operations, so
    // the second run expects three, with this one at index 1.
    editor.addOperation(op::SkipLine, 1);
    first.other.show();
    first.other.activateWindow();
    // Activation takes effect through events, so they are served until the shell notices the new
    // key window. The wait ends after two seconds at the latest, and the assertion below then
    // reports the failure.
    runEventsUntil([&] { return first.shell.keyWindow() == KeyWindow::PreviousJobs; }, std::chrono::seconds(2));
    ASSERT_EQ(first.shell.keyWindow(), KeyWindow::PreviousJobs);
    first.shell.menus().quit->trigger();
    first.defaults.sync();
  }
  // The raw file is checked before the second run is built, so these lines can only come from the
  // first run.
  const QStringList lines = settingsLines(settings);
  EXPECT_TRUE(lines.contains("kLastOpenedWindows=5")) << lines.join('\n').toStdString();
  EXPECT_TRUE(lines.contains("kLastKeyWindow=4"));
  EXPECT_TRUE(lines.contains("LastSelectedFileIndex=1"));

  ApplicationRun second(settings, root, KeyWindow::PreviousJobs);
  // No files are given and the working folder is another one, so the list below comes from the
  // settings alone and must hold absolute paths.
  second.shell.launch({});
  const JobEditor& editor = second.shell.controller().jobEditor();
  ASSERT_EQ(editor.inputFilesArray().size(), 2u);
  EXPECT_EQ(editor.inputFilesArray()[0].filePath, (root / "data" / "customers.csv").string());
  EXPECT_EQ(editor.inputFilesArray()[1].filePath, (root / "data" / "orders.csv").string());
  ASSERT_EQ(editor.inputFilesArray()[1].operations.size(), 3u) << "the pipeline came back";
  EXPECT_EQ(editor.inputFilesArray()[1].operations[1].textValue(RecordKey::Arg1), "total");
  EXPECT_EQ(editor.selectedFileIndexes(), IndexSet{1});
  EXPECT_TRUE(second.shell.mainWindow().isVisible());
  EXPECT_TRUE(second.other.isVisible());
  EXPECT_EQ(second.shell.keyWindow(), KeyWindow::PreviousJobs);
}

TEST(ShellSession, ClosingTheMainWindowLeavesTheOtherWindowsAndIsRememberedAtTheLastClose) {
  QTemporaryDir folder;
  const QString settings = folder.filePath("Quarlo.conf");
  {
    ApplicationRun first(settings, folder.path().toStdString(), KeyWindow::ClipboardData);
    first.shell.launch({});
    first.other.show();
    // The other window is still shown, so this close must neither hide it nor end the session.
    first.shell.mainWindow().close();
    EXPECT_FALSE(first.shell.mainWindow().isVisible());
    EXPECT_TRUE(first.other.isVisible());
    first.other.activateWindow();
    // The Clipboard Data window must be the key window before it closes, since the second run
    // expects to find it as such.
    runEventsUntil([&] { return first.shell.keyWindow() == KeyWindow::ClipboardData; }, std::chrono::seconds(2));
    first.other.close();  // the last window: the state is taken while it is still shown
    first.defaults.sync();
  }
  ApplicationRun second(settings, folder.path().toStdString(), KeyWindow::ClipboardData);
  // Read before launch, so this is what the first run left; the fallback -1 would show that
  // nothing was stored.
  EXPECT_EQ(second.defaults.intValue("kLastOpenedWindows", -1), 2);
  // The text must be on the clipboard before launch, because the window reads it while being
  // brought back.
  QGuiApplication::clipboard()->setText(QStringLiteral("a,b\nc,d"));
  second.shell.launch({});
  EXPECT_TRUE(second.other.isVisible());
  const ClipboardWorkspace& workspace = second.shell.controller().clipboardData().workspace();
  EXPECT_EQ(workspace.clipboardDataString(), "a,b\nc,d") << "the window read the clipboard before it came back";
  EXPECT_NE(workspace.displayMode(), ClipboardWorkspace::DisplayMode::kHelp);
  EXPECT_FALSE(second.shell.mainWindow().isVisible()) << "the main window was closed";
  EXPECT_EQ(second.shell.keyWindow(), KeyWindow::ClipboardData);
}

// Files handed over while a job runs wait for its end; quitting before it ends remembers them
// after the listed files, and the next launch adds them with their default pipeline. The run
// is kept under way by an expression whose match never ends on its line, until it is
// stopped.
TEST(ShellSession, FilesHandedOverDuringARunComeBackAfterAQuitMidRun) {
  QTemporaryDir folder;
  const fs::path root = folder.path().toStdString();
  fs::create_directories(root / "out");
  // Past the ten lines a preview reads, so that only the run meets the endless line.
  {
    std::ofstream endless(root / "endless.txt");
    for (int line = 0; line < 10; ++line) endless << "x\n";
    // The pattern set below, (a+)+$, needs the run of a's to reach the end of the line, and the
    // final b prevents that. A backtracking matcher then tries each way to split the run into
    // groups: 3 a's have 4 ways, 40 have 2^39.
    endless << std::string(40, 'a') << "b\n";
  }
  std::ofstream(root / "late.csv") << "id,total\n1,20\n";
  const QString settings = folder.filePath("Quarlo.conf");
  {
    ApplicationRun first(settings, root, KeyWindow::PreviousJobs);
    // The output folder is put straight into the settings, before the launch and the run that need
    // it.
    first.defaults.setText(keys::OutputFolderBookmark, *bookmark::create(root / "out").data);
    first.shell.launch({(root / "endless.txt").string()});
    JobEditor& editor = first.shell.controller().jobEditor();
    editor.selectFiles(IndexSet{0});
    editor.operationWindows().skipLine.skipIfTag = 5;
    editor.operationWindows().skipLine.text = "(a+)+$";
    // Position 0 puts the skip ahead of the two default operations, which makes the three that the
    // second run expects.
    editor.addOperation(op::SkipLine, 0);
    const PrepContext& context = first.shell.controller().context();
    first.shell.menus().run->trigger();
    // No events are served since the trigger, so the flag must already be set when the action
    // returns.
    ASSERT_TRUE(context.runningJob.load());
    // endless.txt is already listed. The second run expects two files in all, so handing it over
    // again must not add it twice.
    first.shell.controller().handedOverFiles().openFiles({(root / "late.csv").string(), (root / "endless.txt").string()});
    first.shell.menus().quit->trigger();
    // Written out while the job is still running, so the remembered state does not depend on how
    // the run ends.
    first.defaults.sync();

    first.shell.menus().run->trigger();  // Stop
    // The run must be over before the block destroys the shell and the dispatcher that it works
    // with.
    ASSERT_TRUE(runEventsUntil([&] { return !context.runningJob.load(); }));
  }
  ApplicationRun second(settings, root, KeyWindow::PreviousJobs);
  second.shell.launch({});
  const std::vector<InputFileRecord>& files = second.shell.controller().jobEditor().inputFilesArray();
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0].filePath, (root / "endless.txt").string());
  EXPECT_EQ(files[0].operations.size(), 3u) << "the listed file keeps its pipeline";
  EXPECT_EQ(files[1].filePath, (root / "late.csv").string());
  EXPECT_EQ(files[1].fileType, 2) << "scanned as a CSV file";
  EXPECT_EQ(files[1].operations.size(), 2u) << "the default pipeline";
}

TEST(ShellSession, PreferencesAreShownSavedAndSeenByTheNextFileAdded) {
  MainWindowHarness h;
  PreferencesWindow& preferences = h.shell.preferencesWindow();
  EXPECT_FALSE(preferences.isVisible());
  EXPECT_EQ(h.menus.preferences->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Comma));
  ASSERT_TRUE(h.menus.preferences->isVisible());
  h.menus.preferences->trigger();
  ASSERT_TRUE(preferences.isVisible());
  EXPECT_EQ(preferences.windowTitle(), "Preferences");
  EXPECT_EQ(preferences.decodeErrorReplacementTextField->text(), "?");
  EXPECT_TRUE(preferences.autoSplitButton->isChecked());
  // The setting is stored in the negative: a checked box means that the "Dont" key is false or
  // absent. The auto-split box works the same way, so unchecking it below stores true.
  EXPECT_TRUE(preferences.openOutputFolderAfterCompleteButton->isChecked() ==
              !h.defaults.boolValue("DontOpenOutputFolderAfterComplete", false));
  EXPECT_FALSE(preferences.openLastLogFileAfterCompleteButton->isChecked());

  preferences.autoSplitButton->click();
  EXPECT_TRUE(h.defaults.boolValue("DontAutoSplit", false));
  preferences.openLastLogFileAfterCompleteButton->click();
  EXPECT_TRUE(h.defaults.boolValue("OpenLastLogAfterComplete", false));

  preferences.encodeErrorReplacementTextField->setText("*");
  // setText() does not emit editingFinished, which a user causes with Return or by leaving the
  // field, so the test emits it by hand.
  emit preferences.encodeErrorReplacementTextField->editingFinished();
  EXPECT_EQ(h.defaults.textValue("EncodeErrorReplacement", ""), "*");
  // No editingFinished follows this time, so the close alone has to store the change.
  preferences.decodeErrorReplacementTextField->clear();
  preferences.close();
  // Checked through object() because textValue() with an empty fallback could not tell a stored
  // empty text from a missing key.
  EXPECT_EQ(h.defaults.object("DecodeErrorReplacement"), nlohmann::json("")) << "closing stores the empty text";

  h.controller.jobEditor().addInputFiles({fixture("people.csv")}, 0, false, false);
  // The fallback 0 differs from the expected 32, so a missing argument fails as well.
  EXPECT_EQ(h.files()[0].operations.front().intValue(RecordKey::IntArg1, 0), 32) << "no split for the next file";

  // Showing the window again must bring up the stored choices, including the empty text, and not
  // the initial "?".
  h.menus.preferences->trigger();
  EXPECT_EQ(preferences.decodeErrorReplacementTextField->text(), "");
  EXPECT_FALSE(preferences.autoSplitButton->isChecked());
  EXPECT_TRUE(preferences.openLastLogFileAfterCompleteButton->isChecked());
}

}  // namespace
}  // namespace quarlo
