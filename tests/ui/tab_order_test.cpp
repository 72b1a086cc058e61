// Tab walks every page and dialog in reading order and reaches each enabled control.

#include <QAbstractButton>
#include <QDialog>
#include <QRadioButton>
#include <QToolButton>
#include <QWindow>

#include "page_fixture.h"
#include "ui/backups_window.h"
#include "ui/connect_window.h"
#include "ui/graphs/graph_handle.h"
#include "ui/preset_menus.h"
#include "ui/store_dialog.h"
#include "ui/tab_order.h"
#include "ui/widgets/delay_handle.h"

namespace korvan::test {
namespace {

bool IsHandle(const QWidget* w) {
  return qobject_cast<const GraphHandle*>(w) || qobject_cast<const DelayHandle*>(w);
}

class TabOrderTest : public PageTest {
 protected:
  // Presses Tab from the first control of container until the focus comes back to it, and
  // returns the controls of container it passed, in order.
  std::vector<QWidget*> Walk(QWidget* container, QWidget* first) {
    first->setFocus(Qt::TabFocusReason);
    std::vector<QWidget*> reached{first};
    for (int i = 0; i < 400; ++i) {
      QWidget* focus = QApplication::focusWidget();
      if (!focus) break;
      QTest::keyClick(focus, Qt::Key_Tab);
      focus = QApplication::focusWidget();
      if (focus == first) break;
      // Tab enters a group of radio buttons at one of them, the arrows move within: the group's
      // place is checked through its other controls.
      if (focus && container->isAncestorOf(focus) && !qobject_cast<QRadioButton*>(focus) &&
          std::find(reached.begin(), reached.end(), focus) == reached.end())
        reached.push_back(focus);
    }
    return reached;
  }
  // The enabled, shown controls of container in reading order, each named.
  std::vector<QWidget*> Expected(QWidget* container) {
    std::vector<QWidget*> wanted;
    for (QWidget* w : ReadingTabOrder(container))
      if (w->isVisible() && w->isEnabled() && !qobject_cast<QRadioButton*>(w)) wanted.push_back(w);
    return wanted;
  }
  void ExpectWalk(QWidget* container, const std::string& what) {
    const std::vector<QWidget*> wanted = Expected(container);
    ASSERT_FALSE(wanted.empty()) << what;
    const std::vector<QWidget*> reached = Walk(container, wanted.front());
    auto names = [](const std::vector<QWidget*>& ws) {
      std::string s;
      for (QWidget* w : ws)
        s += " " + (w->objectName().isEmpty() ? std::string(w->metaObject()->className())
                                              : w->objectName().toStdString());
      return s;
    };
    EXPECT_EQ(names(reached), names(wanted)) << what;
    bool handles = false;
    for (QWidget* w : reached) {
      // Handles come after the fields, and every control carries a name.
      if (IsHandle(w)) handles = true;
      EXPECT_FALSE(handles && !IsHandle(w)) << what << ": " << w->objectName().toStdString();
      EXPECT_FALSE(w->objectName().isEmpty() && w->accessibleName().isEmpty())
          << what << ": " << w->metaObject()->className();
    }
  }
};

TEST_F(TabOrderTest, EveryPageInReadingOrderHandlesLast) {
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  for (int i = 0; i < MainWindow::kPageCount; ++i) {
    window.ShowPage(i);
    Drain();
    ExpectWalk(window.page(i), "page " + std::to_string(i));
  }
  // The outputs' side of the long delay page, and the band handles of an EQ with three bands.
  window.ShowPage(MainWindow::kLongDelay);
  QTest::mouseClick(window.selectButton(4), Qt::LeftButton);
  Drain();
  ExpectWalk(window.page(MainWindow::kLongDelay), "long delay outputs");
  editor.model().SetValue(C(1, mc::EqBandsShown), 2, NOTIFY_FULL);
  window.ShowPage(MainWindow::kEq);
  QTest::mouseClick(window.selectButton(0), Qt::LeftButton);
  Drain();
  ExpectWalk(window.page(MainWindow::kEq), "EQ with three bands");
}

TEST_F(TabOrderTest, DialogsInReadingOrder) {
  window.show();
  QWidget* dialogs[] = {window.connectWindow(), window.presetMenus()->storeDialog(),
                        window.backupsWindow()};
  for (QWidget* d : dialogs) {
    d->show();
    d->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(d));
    Drain();
    ExpectWalk(d, d->objectName().toStdString());
    d->hide();
  }
}

}  // namespace
}  // namespace korvan::test
