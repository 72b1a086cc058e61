// korvan-remote: the editor's start-up. The editor starts stand-alone; the user links to a unit
// through the "&Connect" menu.

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QStandardPaths>
#include <QTimer>

#include "core/ini_settings.h"
#include "editor/editor.h"
#include "link/posix_port.h"
#include "transfer/backup_store.h"
#include "transfer/file_kind.h"
#include "ui/main_window.h"
#ifdef KORVAN_WITH_OSC
#include "ui/osc_dialog.h"
#endif
#include "ui/qt_scheduler.h"
#include "ui/qt_ui.h"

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
  ui.fileAnswer = [path](bool, const std::string&) { return path; };
  ui.diffAnswer = [](const std::string&, const std::vector<korvan::DifferenceRow>&) {
    return std::optional<bool>(true);
  };
  if (korvan::FileKindOf(path) == korvan::kFileBank)
    editor.files().LoadInternalPresets();
  else
    editor.files().LoadSet();
  ui.fileAnswer = nullptr;
  ui.diffAnswer = nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("korvan-remote"));
  QApplication::setApplicationDisplayName(QStringLiteral("Korvan Remote"));
  QApplication::setApplicationVersion(QStringLiteral(KORVAN_VERSION));
  QGuiApplication::setDesktopFileName(QStringLiteral("korvan-remote"));
  QApplication::setStyle(QStringLiteral("Fusion"));
  QApplication::setQuitOnLastWindowClosed(false);

  QCommandLineParser cli;
  cli.setApplicationDescription(QStringLiteral("Korvan Remote: the editor for Korvan units."));
  cli.addHelpOption();
  cli.addVersionOption();
  cli.addOption({QStringLiteral("settings"), QStringLiteral("The settings file."),
                 QStringLiteral("FILE")});
  cli.addOption({QStringLiteral("log-dir"),
                 QStringLiteral("The folder of the diagnostic log test.txt."),
                 QStringLiteral("DIR")});
  cli.addOption({QStringLiteral("osc"),
                 QStringLiteral("Turn the OSC remote control on, listening on ADDRESS:PORT."),
                 QStringLiteral("ADDRESS:PORT")});
  cli.addPositionalArgument(QStringLiteral("FILE"),
                            QStringLiteral("A set (.xpc) or bank (.kvn) to open."), QStringLiteral("[FILE]"));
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
  window.show();
#ifdef KORVAN_WITH_OSC
  if (cli.isSet(QStringLiteral("osc")) && window.oscDialog())
    window.oscDialog()->Enable(cli.value(QStringLiteral("osc")).toStdString());
#endif

  const QStringList files = cli.positionalArguments();
  if (!files.isEmpty()) {
    const std::string path = files.first().toStdString();
    QTimer::singleShot(0, &window, [&editor, &ui, path] { OpenFromCommandLine(editor, ui, path); });
  }
  const int rc = app.exec();
  settings.Flush();
  return rc;
}
