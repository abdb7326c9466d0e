// The Preferences window's widgets.
#include "ui/PreferencesWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "model/Localized.h"
#include "ui/DialogWidgets.h"
#include "ui/HelpButton.h"

namespace quarlo {
namespace {

// Builds the Preferences window and carries values between its controls and the Preferences object
// that keeps them. The menu command reads a form into the controls; a clicked check box reports
// itself at once, while the two texts travel together through one method when either field ends
// editing or the window closes. The fields' signals are blocked while the form is loaded and
// disconnected before destruction, so neither is taken for an edit.
QString tr8(const char* english) { return qstr(localized(english)); }

// A control with its help button to its right.
QWidget* withHelp(QWidget* control, const char* help, QWidget* parent) {
  // The layout makes the row the parent of both widgets, so the control moves out of the parent it
  // was created with and is deleted with the row.
  auto* row = new QWidget(parent);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  // The stretch of 1 gives the control the spare width, and the help button keeps its own size.
  layout->addWidget(control, 1);
  layout->addWidget(new HelpButton(tr8(help), row));
  return row;
}

}  // namespace

PreferencesWindow::PreferencesWindow(Preferences& preferences, QWidget* parent)
    : QMainWindow(parent), preferences_(preferences) {
  setWindowTitle(tr8("Preferences"));
  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  auto* fields = new QFormLayout;
  decodeErrorReplacementTextField = new QLineEdit(central);
  encodeErrorReplacementTextField = new QLineEdit(central);
  const QString decodeLabel = tr8("Replace characters that cannot be decoded with:");
  const QString encodeLabel = tr8("Replace characters that cannot be encoded with:");
  // The form label's buddy is the row made by withHelp, not the line edit inside it, so the field
  // needs its name set directly.
  decodeErrorReplacementTextField->setAccessibleName(decodeLabel);
  encodeErrorReplacementTextField->setAccessibleName(encodeLabel);
  fields->addRow(decodeLabel, withHelp(decodeErrorReplacementTextField,
                                       "The text written in place of bytes that are not a character of the input "
                                       "file's encoding. It may be empty.",
                                       central));
  fields->addRow(encodeLabel, withHelp(encodeErrorReplacementTextField,
                                       "The text written in place of characters that the output encoding cannot "
                                       "hold, in output files and in the output text preview. It may be empty.",
                                       central));
  layout->addLayout(fields);

  autoSplitButton = new QCheckBox(tr8("Split new input files into lines and columns"), central);
  openOutputFolderAfterCompleteButton =
      new QCheckBox(tr8("Show the output files in the file manager when a job completes"), central);
  openLastLogFileAfterCompleteButton = new QCheckBox(tr8("Open the last log file when a job completes"), central);
  layout->addWidget(withHelp(autoSplitButton,
                             "Files added from now on start with an initial operation that splits them into lines "
                             "and lines into columns.",
                             central));
  layout->addWidget(openOutputFolderAfterCompleteButton);
  layout->addWidget(openLastLogFileAfterCompleteButton);
  for (QCheckBox* box : {autoSplitButton, openOutputFolderAfterCompleteButton, openLastLogFileAfterCompleteButton}) {
    box->setAccessibleName(box->text());
  }
  layout->addStretch();
  setCentralWidget(central);

  for (QLineEdit* field : {decodeErrorReplacementTextField, encodeErrorReplacementTextField}) {
    // editingFinished comes on Return and on loss of focus, not on each letter typed.
    connect(field, &QLineEdit::editingFinished, this, &PreferencesWindow::saveTextFieldsToDefaults);
  }
  // clicked, unlike toggled, is not emitted by setChecked, so filling the boxes from the form
  // stores nothing and needs no signal blocker.
  connect(autoSplitButton, &QCheckBox::clicked, this, [this] { preferences_.preferencesWindowAutoSplitButtonClicked(); });
  connect(openOutputFolderAfterCompleteButton, &QCheckBox::clicked, this,
          [this] { preferences_.preferencesWindowOpenOutputFolderAfterCompleteButtonClicked(); });
  connect(openLastLogFileAfterCompleteButton, &QCheckBox::clicked, this,
          [this] { preferences_.preferencesWindowOpenLastLogFileAfterCompleteButtonClicked(); });
  resize(560, 240);
}

PreferencesWindow::~PreferencesWindow() {
  // Destroying a field with the focus ends its editing, when this window is no longer whole.
  for (QLineEdit* field : {decodeErrorReplacementTextField, encodeErrorReplacementTextField}) field->disconnect(this);
}

// To be called once for a set of menus: a second call would add a second connection, and the
// command would then fill the window twice.
void PreferencesWindow::connectMenuCommands(ApplicationMenus& menus) {
  connect(menus.preferences, &QAction::triggered, this, &PreferencesWindow::preferencesMenuItemClicked);
}

void PreferencesWindow::preferencesMenuItemClicked() {
  // The form is read again even if the window is already open, so a text typed but not yet stored
  // is replaced by the stored one.
  const PreferencesForm form = preferences_.preferencesMenuItemClicked();
  // Filling the fields is no editing by the user: nothing is stored back.
  const QSignalBlocker decode(decodeErrorReplacementTextField);
  // Both blockers last until the function returns, so they also cover focus changes made while the
  // window is shown and activated.
  const QSignalBlocker encode(encodeErrorReplacementTextField);
  decodeErrorReplacementTextField->setText(qstr(form.decodeErrorReplacement));
  encodeErrorReplacementTextField->setText(qstr(form.encodeErrorReplacement));
  autoSplitButton->setChecked(form.autoSplit);
  openOutputFolderAfterCompleteButton->setChecked(form.openOutputFolderAfterComplete);
  openLastLogFileAfterCompleteButton->setChecked(form.openLastLogFileAfterComplete);
  show();
  // For a window that is already open show() changes nothing; raise() puts it above the others and
  // activateWindow() asks for the keyboard focus.
  raise();
  activateWindow();
}

// Both texts are passed whichever field was edited, and an empty one is passed as it is.
void PreferencesWindow::saveTextFieldsToDefaults() {
  preferences_.preferencesWindowSaveTextFieldsToDefaults(stdstr(decodeErrorReplacementTextField->text()),
                                                         stdstr(encodeErrorReplacementTextField->text()));
}

void PreferencesWindow::closeEvent(QCloseEvent* event) {
  // Closing need not take the focus from a field first, so a text still being edited would be lost
  // without this call.
  saveTextFieldsToDefaults();  // the window always closes
  QMainWindow::closeEvent(event);
}

}  // namespace quarlo
