#pragma once
// The real window, Qt scheduler and port layer with COM 1 at a device of korvan-sim's, and
// linking it to the simulator as "Stay Synchronized" does: a search of the line, the one unit
// found, remote mode on.

#include <QTest>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/map_settings.h"
#include "editor/editor.h"
#include "link/posix_port.h"
#include "ui/main_window.h"
#include "ui/qt_scheduler.h"
#include "ui/qt_ui.h"

namespace korvan::test {

inline void LinkToSim(Editor& editor, int boundMs) {
  Discovery& d = editor.discovery();
  d.view.portBox = {"COM 1"};
  d.view.portSelection = 0;
  d.StartSearch();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !d.SearchTimerRunning(); }, boundMs));
  ASSERT_EQ(d.found.size(), 1u);
  editor.SetRemoteMode(kRemoteLinked);
  editor.sender().SendRemoteMode(0x40);
}

// The window shown over an editor whose COM 1 is device; message boxes answer Ok.
struct SimWindow {
  SimWindow(const std::string& device, const std::string& logFolder)
      : editor(ui, scheduler, {.ports = &ports, .watcher = &scheduler, .logFolder = logFolder}),
        window(editor, ui, settings) {
    ui.boxAnswer = [](const std::string&) { return std::optional<MsgResult>(MsgResult::Ok); };
    ports.Pin(1, device);
    window.show();
  }

  QtScheduler scheduler;
  QtUi ui;
  PosixPortSystem ports;
  MapSettings settings;
  Editor editor;
  MainWindow window;
};

}  // namespace korvan::test
