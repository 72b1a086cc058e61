/*
 * Builds the zoom radio items and the zoom-in and zoom-out actions, and every path ends in Choose.
 * Choose checks the matching item, writes and flushes the setting, and calls restart when the
 * percent differs from the running zoom. current_ is set once here and never changed, so the in
 * and out steps always start from the zoom the program started with.
 */
#include "ui/zoom_menu.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QWidget>

#include "core/settings.h"

namespace korvan {

ZoomMenu::ZoomMenu(QMenu* menu, QWidget* window, Settings& settings)
    : QObject(window), settings_(settings), current_(ReadZoom(settings).value_or(100)) {
  menu->addSeparator();
  auto* group = new QActionGroup(this);
  for (size_t i = 0; i < kZoomSteps.size(); ++i) {
    const int percent = kZoomSteps[i];
    QAction* a = menu->addAction(QStringLiteral("Zoom %1 %").arg(percent));
    a->setObjectName(QStringLiteral("miZoom%1").arg(percent));
    a->setCheckable(true);
    a->setChecked(percent == current_);
    group->addAction(a);
    connect(a, &QAction::triggered, this, [this, percent] { Choose(percent); });
    items_[i] = a;
  }
  items_[0]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
  // Ctrl++ is Ctrl+= on keyboards where + needs Shift.
  auto* in = new QAction(QStringLiteral("Zoom in"), window);
  in->setObjectName(QStringLiteral("ZoomIn"));
  in->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
  auto* out = new QAction(QStringLiteral("Zoom out"), window);
  out->setObjectName(QStringLiteral("ZoomOut"));
  out->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Minus));
  window->addAction(in);
  window->addAction(out);
  connect(in, &QAction::triggered, this, [this] { Choose(ZoomIn(current_)); });
  connect(out, &QAction::triggered, this, [this] { Choose(ZoomOut(current_)); });
}

void ZoomMenu::Choose(int percent) {
  for (size_t i = 0; i < kZoomSteps.size(); ++i) items_[i]->setChecked(kZoomSteps[i] == percent);
  WriteZoom(settings_, percent);
  settings_.Flush();
  if (percent != current_ && restart) restart();
}

}  // namespace korvan
