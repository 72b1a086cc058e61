#pragma once
// The zoom at start-up, and starting the program again when it changes: the toolkit takes its
// scale factor (QT_SCALE_FACTOR) only when the application object is made, and then draws every
// widget sharp at device pixels while widgets and mouse positions stay in 100 % pixels.

#include <string>

class QWidget;

namespace korvan {

class SessionStore;
class Settings;

// Before the application object exists: the zoom kept in the settings file ("--settings FILE"
// among the arguments, or the default one) becomes the scale factor.
void ApplyKeptZoom(int argc, char** argv);
// The settings file of the arguments (the default when none is named).
std::string SettingsPathOf(int argc, char** argv);

// A first start (no zoom kept): keeps the largest step at which window fits in 80 % of its
// screen. True when that is not 100 %, so the program must start again to show it.
bool PickFirstZoom(Settings& settings, const QWidget& window);

// Keeps what the restarted program restores: the session store writes the editor's state now,
// and the restarted program takes it back without asking (ResumesSession()).
void KeepSessionForRestart(SessionStore& session);
// True in a program started again by a zoom change: its session is its own, not a crash's.
bool ResumesSession();
// Starts this program again with the same arguments; returns only when that failed.
void RestartProgram(char** argv);
// True in a program that RestartProgram started.
bool StartedByRestart();

}  // namespace korvan
