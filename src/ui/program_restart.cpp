/*
 * Sets the toolkit's scale factor from the kept zoom before the application object exists, and
 * restarts the process so that a newly picked zoom takes effect. SettingsPathOf finds the settings
 * file. ApplyKeptZoom turns its zoom into QT_SCALE_FACTOR. PickFirstZoom keeps a fitting zoom on a
 * first start and says whether a restart is needed. Before RestartProgram runs,
 * KeepSessionForRestart writes the session and sets an environment mark. The restarted process
 * reads the marks once through ResumesSession and StartedByRestart.
 */
#include "ui/program_restart.h"

#include <unistd.h>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/ini_settings.h"
#include "editor/session_store.h"
#include "window/zoom_steps.h"

namespace korvan {
namespace {

// execv keeps the environment, so these marks carry into the restarted process.
constexpr const char* kRestartMark = "KORVAN_RESTARTED";
constexpr const char* kResumeMark = "KORVAN_RESUME_SESSION";

}  // namespace

// "--settings FILE" and "--settings=FILE" are both accepted, and the first one found wins; a final
// "--settings" with no value is skipped. For "--settings=/tmp/a.ini", a + 11 skips the 11
// characters of "--settings=" and gives "/tmp/a.ini".
std::string SettingsPathOf(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    if (std::strcmp(a, "--settings") == 0 && i + 1 < argc) return argv[i + 1];
    if (std::strncmp(a, "--settings=", 11) == 0) return a + 11;
  }
  // An unset or empty XDG_CONFIG_HOME falls back to $HOME/.config; with HOME unset too, the base
  // is "/.config".
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::string base;
  if (config && *config) {
    base = config;
  } else {
    const char* home = std::getenv("HOME");
    base = std::string(home ? home : "") + "/.config";
  }
  return base + "/korvan-remote/korvan-remote.ini";
}

void ApplyKeptZoom(int argc, char** argv) {
  const IniSettings settings(SettingsPathOf(argc, argv));
  if (const std::optional<int> zoom = ReadZoom(settings))
    setenv("QT_SCALE_FACTOR", ZoomFactorText(*zoom).c_str(), 1);
}

bool PickFirstZoom(Settings& settings, const QWidget& window) {
  // A kept zoom means this is not a first start, so nothing is picked and no restart is asked for.
  if (ReadZoom(settings)) return false;
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return false;
  // Both sizes are in the pixels of the scale in use now, so their ratio is the screen's.
  const QSize size = window.frameSize().expandedTo(window.size());
  const QRect area = screen->geometry();
  const int zoom = FittingZoom(size.width(), size.height(), area.width(), area.height());
  WriteZoom(settings, zoom);
  // A settings file that cannot be written would pick again at every start: no restart then.
  return settings.Flush() && zoom != kZoomSteps.front() && !StartedByRestart();
}

void KeepSessionForRestart(SessionStore& session) {
  // The state is written to disk before execv replaces the process image.
  session.CheckNow();
  session.Flush();
  setenv(kResumeMark, "1", 1);
}

bool ResumesSession() {
  // The mark is read and unset on the first call only, and later calls return the cached answer;
  // processes started later do not inherit the mark.
  static const bool resumes = [] {
    const bool marked = std::getenv(kResumeMark) != nullptr;
    unsetenv(kResumeMark);
    return marked;
  }();
  return resumes;
}

void RestartProgram(char** argv) {
  setenv(kRestartMark, "1", 1);
  // Flushes every C stdio stream, because execv discards output that is still buffered.
  std::fflush(nullptr);
  ::execv("/proc/self/exe", argv);
  // Reached only when execv failed; the mark is removed so this process does not pass as a
  // restarted one.
  std::perror("korvan-remote: cannot start again");
  unsetenv(kRestartMark);
}

bool StartedByRestart() {
  static const bool restarted = [] {
    const bool marked = std::getenv(kRestartMark) != nullptr;
    unsetenv(kRestartMark);
    return marked;
  }();
  return restarted;
}

}  // namespace korvan
