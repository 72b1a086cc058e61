// The Edit menu, the A/B switch and the differences window on the main window.

#include "ui/edit_menu.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QTreeWidget>

#include "core/manual_scheduler.h"
#include "core/map_settings.h"
#include "editor/editor.h"
#include "model/control_ids.h"
#include "ui/diff_view.h"
#include "ui/main_window.h"
#include "ui/qt_ui.h"
#include "page_fixture.h"

namespace korvan::test {
namespace {

class EditMenuTest : public PageTest {
 protected:
  EditMenuTest() { answer = MsgResult::Ok; }
  QMenu* EditMenuOf() {
    const QList<QAction*> menus = window.menuBar()->actions();
    return menus.size() > 1 ? menus[1]->menu() : nullptr;
  }
  // Opens the Edit menu's captions as the user sees them.
  void OpenMenu() { Q_EMIT EditMenuOf()->aboutToShow(); }
  void Drag(QSlider* fader, std::initializer_list<int> positions) {
    fader->setSliderDown(true);
    for (int p : positions) {
      fader->setValue(p);
      clock.Advance(40);
    }
    fader->setSliderDown(false);
    Drain();
  }
};

TEST_F(EditMenuTest, UndoAndRedoNameTheStepAndKeepTheirShortcuts) {
  QMenu* edit = EditMenuOf();
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->title(), QStringLiteral("&Edit"));
  auto* undo = Find<QAction>("Undo");
  auto* redo = Find<QAction>("Redo");
  EXPECT_EQ(undo->shortcut(), QKeySequence(QStringLiteral("Ctrl+Z")));
  EXPECT_EQ(redo->shortcuts(), (QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Shift+Z")),
                                                    QKeySequence(QStringLiteral("Ctrl+Y"))}));
  OpenMenu();
  EXPECT_EQ(undo->text(), QStringLiteral("Undo"));
  EXPECT_FALSE(undo->isEnabled());

  // One drag of output 3's fader (position 300 - step) is one step.
  Drag(Find<QSlider>("Fader3"), {140, 130, 120, 100});
  EXPECT_EQ(C(7, mc::Level).value, 200);
  OpenMenu();
  EXPECT_EQ(undo->text(), QStringLiteral("Undo Output 3 gain"));
  undo->trigger();
  Drain();
  EXPECT_EQ(C(7, mc::Level).value, mc::kZeroDbGain);
  EXPECT_EQ(Find<QSlider>("Fader3")->value(), 150);  // the window shows it
  OpenMenu();
  EXPECT_EQ(undo->text(), QStringLiteral("Undo"));
  EXPECT_EQ(redo->text(), QStringLiteral("Redo Output 3 gain"));
  redo->trigger();
  Drain();
  EXPECT_EQ(C(7, mc::Level).value, 200);
}

TEST_F(EditMenuTest, CompareABSwitchesTheStateHeardAndSaysWhich) {
  auto* ab = Find<QPushButton>("CompareAB");
  EXPECT_EQ(ab->accessibleDescription(), QStringLiteral("A"));
  editor.model().EditValue(C(5, mc::Mute), 0);
  Drain();
  ab->click();
  EXPECT_EQ(ab->accessibleDescription(), QStringLiteral("B"));
  editor.model().EditValue(C(5, mc::Mute), 1);
  Drain();
  ab->click();
  Drain();
  EXPECT_EQ(ab->accessibleDescription(), QStringLiteral("A"));
  EXPECT_EQ(C(5, mc::Mute).value, 0);
}

TEST_F(EditMenuTest, ARecallShowsItsDifferencesAndCancelKeepsTheSet) {
  ui.boxAnswer = nullptr;
  editor.model().EditValue(C(7, mc::Level), 120);
  Drain();
  editor.presets().StorePreset(kCardBank, 2);
  editor.model().EditValue(C(7, mc::Level), 140);
  Drain();

  // Each answer presses one button of the window while it is open.
  auto press = [](const char* button, int* rows) {
    QTimer::singleShot(0, [button, rows] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* view = qobject_cast<DiffView*>(w);
        if (!view || !view->isVisible()) continue;
        *rows = view->list()->topLevelItemCount();
        view->findChild<QPushButton*>(QString::fromLatin1(button))->click();
      }
    });
  };
  int rows = 0;
  press("DiffCancel", &rows);
  EXPECT_FALSE(editor.presets().RecallPreset(kCardBank, 2));
  EXPECT_EQ(rows, 1);
  EXPECT_EQ(C(7, mc::Level).value, 140);
  press("DiffApply", &rows);
  EXPECT_TRUE(editor.presets().RecallPreset(kCardBank, 2));
  EXPECT_EQ(C(7, mc::Level).value, 120);
}

}  // namespace
}  // namespace korvan::test
