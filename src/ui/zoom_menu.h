#pragma once
// Options ▸ Zoom: the radio items "Zoom 100 %" … "Zoom 250 %", with Ctrl++ and Ctrl+− one step
// up and down and Ctrl+0 back to 100 %. The toolkit scales the whole program when it starts, so a
// new zoom is kept in the settings and the program is started again (restart), which shows it.

#include <QObject>
#include <array>
#include <functional>

#include "window/zoom_steps.h"

class QAction;
class QMenu;
class QWidget;

namespace korvan {

class Settings;

class ZoomMenu : public QObject {
  Q_OBJECT
 public:
  // The items go at the end of menu; the step shortcuts act anywhere in window.
  ZoomMenu(QMenu* menu, QWidget* window, Settings& settings);

  // The zoom the program runs at (the one kept in the settings, 100 when none is).
  int current() const { return current_; }
  QAction* item(int index) const { return items_[index]; }
  // Keeps percent and, when it differs from the zoom in use, starts the program again with it.
  void Choose(int percent);

  // Starts the program again; without it a new zoom waits for the next start.
  std::function<void()> restart;

 private:
  Settings& settings_;
  int current_ = 100;
  std::array<QAction*, kZoomSteps.size()> items_{};
};

}  // namespace korvan
