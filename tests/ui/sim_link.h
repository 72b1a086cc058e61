#pragma once
// Links a window's editor to korvan-sim on COM 1 as "Stay Synchronized" does: a search of the
// line, the one unit found, remote mode on.

#include <QTest>
#include <gtest/gtest.h>

#include "editor/editor.h"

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

}  // namespace korvan::test
