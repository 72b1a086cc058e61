// korvan-remote: the editor's start-up. The editor starts stand-alone; the user links to a unit
// through the "&Connect" menu.

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QIcon>
#include <QStandardPaths>
#include <QTimer>

#include "core/ini_settings.h"
#include "editor/edit_script.h"
#include "editor/editor.h"
#include "editor/session_store.h"
#include "link/posix_port.h"
#include "transfer/backup_store.h"
#include "ui/main_window.h"
#ifdef KORVAN_WITH_OSC
#include "ui/osc_dialog.h"
#endif
#include "ui/program_restart.h"
#include "ui/qt_scheduler.h"
#include "ui/qt_ui.h"
#include "ui/session_dialogs.h"
#include "ui/zoom_menu.h"

namespace {

// $XDG_<kind>_HOME/korvan-remote, or ~/<fallback>/korvan-remote when it is unset.
QString XdgFolder(const char* variable, const char* fallback) {
  QString base = qEnvironmentVariable(variable);
  if (base.isEmpty()) base = QDir::homePath() + QLatin1Char('/') + QLatin1String(fallback);
  return base + QStringLiteral("/korvan-remote");
}

// Opens the file as the File menu would: a set as "Load Set", a bank as "Load Internal Presets".
void OpenFromCommandLine(korvan::Editor& editor, korvan::QtUi& ui, const std::string& path) {
  // The file was asked for by name: it is opened without the differences window.
  ui.diffAnswer = [](const std::string&, const std::vector<korvan::DifferenceRow>&) {
    return std::optional<bool>(true);
  };
  editor.files().LoadNamed(path);
  ui.diffAnswer = nullptr;
}

// The program's options; --help and --version come with them.
void DescribeOptions(QCommandLineParser& cli) {
  cli.setApplicationDescription(QStringLiteral("Korvan Remote: the editor for Korvan units."));
  cli.addHelpOption();
  cli.addVersionOption();
  cli.addOption(
      {QStringLiteral("settings"), QStringLiteral("The settings file."), QStringLiteral("FILE")});
  cli.addOption({QStringLiteral("log-dir"),
                 QStringLiteral("The folder of the diagnostic log test.txt."),
                 QStringLiteral("DIR")});
  cli.addOption({QStringLiteral("osc"),
                 QStringLiteral("Turn the OSC remote control on, listening on ADDRESS:PORT."),
                 QStringLiteral("ADDRESS:PORT")});
  cli.addPositionalArgument(QStringLiteral("FILE"),
                            QStringLiteral("A set (.xpc) or bank (.kvn) to open."),
                            QStringLiteral("[FILE]"));
}

void DescribeProgram() {
  QCoreApplication::setApplicationName(QStringLiteral("korvan-remote"));
  QCoreApplication::setApplicationVersion(QStringLiteral(KORVAN_VERSION));
}

// --help and --version answer without a display: they are handled before the window system is
// asked for one, and end the program.
void AnswerWithoutDisplay(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const QByteArray a(argv[i]);
    if (a == "--") return;
    if (a == "-h" || a == "--help" || a == "-?" || a == "--help-all" || a == "-v" ||
        a == "--version") {
      QCoreApplication core(argc, argv);
      DescribeProgram();
      QCommandLineParser cli;
      DescribeOptions(cli);
      // The window system's own options (-platform ...) are not known here: only these two count.
      cli.parse(QCoreApplication::arguments());
      if (cli.isSet(QStringLiteral("version"))) cli.showVersion();
      cli.showHelp();
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  AnswerWithoutDisplay(argc, argv);
  korvan::ApplyKeptZoom(argc, argv);
  korvan::StartedByRestart();  // reads and clears the mark before anything is started from here
  korvan::ResumesSession();
  QApplication app(argc, argv);
  DescribeProgram();
  // No display name: the window system would append it to every caption.
  QGuiApplication::setDesktopFileName(QStringLiteral(KORVAN_APP_ID));
  // The installed SVG icon (Qt's SVG icon engine reads it); the source tree's copy when run from
  // the build tree.
  QApplication::setWindowIcon(
      QIcon::fromTheme(QStringLiteral("korvan-remote"),
                       QIcon(QStringLiteral(KORVAN_SOURCE_DATA_DIR
                                            "/icons/hicolor/scalable/apps/korvan-remote.svg"))));
  QApplication::setStyle(QStringLiteral("Fusion"));
  QApplication::setQuitOnLastWindowClosed(false);

  QCommandLineParser cli;
  DescribeOptions(cli);
  cli.process(app);

  const QString settingsPath =
      cli.isSet(QStringLiteral("settings"))
          ? cli.value(QStringLiteral("settings"))
          : XdgFolder("XDG_CONFIG_HOME", ".config") + QStringLiteral("/korvan-remote.ini");
  QDir().mkpath(QFileInfo(settingsPath).absolutePath());
  const QString logDir = cli.isSet(QStringLiteral("log-dir"))
                             ? cli.value(QStringLiteral("log-dir"))
                             : XdgFolder("XDG_STATE_HOME", ".local/state");
  QDir().mkpath(logDir);

  korvan::IniSettings settings(settingsPath.toStdString());
  korvan::QtScheduler scheduler;
  korvan::QtUi ui;
  korvan::PosixPortSystem ports;
  korvan::Editor editor(ui, scheduler,
                        {.ports = &ports,
                         .watcher = &scheduler,
                         .logFolder = logDir.toStdString(),
                         .backupFolder = korvan::BackupStore::DefaultFolder()});
  korvan::MainWindow window(editor, ui, settings);
  korvan::SessionStore session(editor, korvan::SessionStore::DefaultFolder());
  window.mayClose = [&] { return korvan::MayQuit(editor, session, &window); };
  if (korvan::PickFirstZoom(settings, window)) korvan::RestartProgram(argv);
  window.zoomMenu()->restart = [&editor, &session, &settings, argv] {
    korvan::KeepSessionForRestart(session);
    settings.Flush();
    editor.ShutDown();
    korvan::RestartProgram(argv);
  };
  window.show();
#ifdef KORVAN_WITH_OSC
  if (cli.isSet(QStringLiteral("osc")) && window.oscDialog())
    window.oscDialog()->Enable(cli.value(QStringLiteral("osc")).toStdString());
#endif

  const QStringList files = cli.positionalArguments();
  // The session left behind is offered before anything else changes the editor's state.
  QTimer::singleShot(0, &window, [&editor, &ui, &session, &window, files] {
    const bool resumed = korvan::ResumesSession();
    korvan::OfferSession(session, ui, &window, !resumed);
    session.Start();
    // Started again for a new zoom: the files and edits of the arguments are in the session.
    if (resumed) return;
    const QString edits = qEnvironmentVariable("KORVAN_REMOTE_EDITS");
    std::string why;
    if (!edits.isEmpty() && !korvan::RunEditScript(editor, edits.toStdString(), why))
      editor.Log("KORVAN_REMOTE_EDITS: " + why);
    if (!files.isEmpty()) OpenFromCommandLine(editor, ui, files.first().toStdString());
  });
  const int rc = app.exec();
  session.MarkClean();
  settings.Flush();
  return rc;
}
