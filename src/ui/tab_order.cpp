/*
 * Sets the Tab order from on-screen positions. ReadingTabOrder collects the container's
 * Tab-focusable children in its own window, passes their rectangles and a handle flag to
 * ReadingOrder, and returns the widgets in the index order it gives back. OrderTabsByReading
 * chains them pair by pair. OrderDialogTabsByReading installs one application-wide filter that
 * reorders each dialog as it is shown.
 */
#include "ui/tab_order.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QWidget>

#include "ui/graphs/graph_handle.h"
#include "ui/widgets/delay_handle.h"
#include "window/reading_order.h"

namespace korvan {

std::vector<QWidget*> ReadingTabOrder(QWidget* container) {
  std::vector<QWidget*> controls;
  std::vector<ReadingItem> items;
  for (QWidget* w : container->findChildren<QWidget*>()) {
    // Popups and list views of boxes are windows of their own; a proxy passes its focus on.
    if (w->window() != container->window() || !(w->focusPolicy() & Qt::TabFocus) || w->focusProxy())
      continue;
    // Positions are mapped into the container so that nested widgets are compared in one frame.
    const QPoint at = w->mapTo(container, QPoint(0, 0));
    const bool handle = qobject_cast<GraphHandle*>(w) || qobject_cast<DelayHandle*>(w);
    controls.push_back(w);
    items.push_back({at.x(), at.y(), w->width(), w->height(), handle});
  }
  std::vector<QWidget*> ordered;
  // The indexes refer to items, which line up with controls because both were filled together.
  for (int i : ReadingOrder(items)) ordered.push_back(controls[i]);
  return ordered;
}

void OrderTabsByReading(QWidget* container) {
  const std::vector<QWidget*> order = ReadingTabOrder(container);
  // Each call links one pair, so an empty or one-control container is left unchanged.
  for (size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

namespace {

class DialogTabOrder : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show)
      if (auto* dialog = qobject_cast<QDialog*>(watched)) OrderTabsByReading(dialog);
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

void OrderDialogTabsByReading() {
  // The static pointer makes later calls do nothing; with no application object nothing is
  // installed.
  static DialogTabOrder* filter = nullptr;
  if (filter || !qApp) return;
  // The filter's parent is the application object, which owns it.
  filter = new DialogTabOrder(qApp);
  qApp->installEventFilter(filter);
}

}  // namespace korvan
