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
#include "page_fixture.h"
#include "support/temp_dir.h"
#include "ui/compare_window.h"
#include "ui/diff_view.h"
#include "ui/main_window.h"
#include "ui/qt_ui.h"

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

// Each typed value is its own step, and Ctrl+Z right after a commit, the focus still in the
// field, takes back the committed value (not the field's typing).
TEST_F(EditMenuTest, CtrlZInACommittedFieldUndoesEachTypedValue) {
  window.show();
  QApplication::setActiveWindow(&window);
  auto* box = Find<QLineEdit>("OutEdit6");
  Type(box, QStringLiteral("3"));
  Type(box, QStringLiteral("4"));  // 200 ms later on the clock
  ASSERT_EQ(C(10, mc::Level).value, 190);
  ASSERT_TRUE(box->hasFocus());
  QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
  Drain();
  EXPECT_EQ(C(10, mc::Level).value, 180);
  EXPECT_EQ(box->text(), QStringLiteral("3 dB"));
  QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
  Drain();
  EXPECT_EQ(C(10, mc::Level).value, mc::kZeroDbGain);
  QTest::keyClick(box, Qt::Key_Z, Qt::ShiftModifier | Qt::ControlModifier);
  Drain();
  EXPECT_EQ(C(10, mc::Level).value, 180);

  // Typing not yet committed is the field's own to undo.
  QTest::keyClicks(box, QStringLiteral("7"));
  QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(box->text(), QStringLiteral("3 dB"));
  EXPECT_EQ(C(10, mc::Level).value, 180);
  window.hide();  // closed as the program closes it, while its pages still exist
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

// "Compare with...": a preset or a file against the current set, in the differences window with
// only a Close button; nothing changes.
TEST_F(EditMenuTest, CompareWithShowsTheListAndChangesNothing) {
  editor.model().EditValue(C(7, mc::Level), 120);
  Drain();
  editor.presets().StorePreset(kCardBank, 2);
  TempDir dir;
  const std::string setFile = dir.path() + "/compare.xpc";
  ui.fileAnswer = [&setFile](bool, const std::string&) { return setFile; };
  ASSERT_TRUE(editor.files().SaveSetAs());
  editor.model().EditValue(C(7, mc::Level), 140);
  editor.model().EditValue(C(8, mc::Level), 140);
  Drain();
  const ParameterImage before = editor.presets().Image();

  Find<QAction>("CompareWith")->trigger();
  auto* form = window.findChild<CompareWindow*>(QStringLiteral("CompareForm"));
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(form->accessibleName(), QStringLiteral("CompareForm"));
  const QList<QTreeWidgetItem*> card =
      form->list()->findItems(QStringLiteral("Card 3"), Qt::MatchStartsWith);
  ASSERT_EQ(card.size(), 1);
  form->list()->setCurrentItem(card[0]);
  Find<QPushButton>("CompareShow")->click();
  DiffView* view = form->view();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->isVisible());
  EXPECT_EQ(view->list()->topLevelItemCount(), 2);
  EXPECT_EQ(view->findChild<QPushButton*>(QStringLiteral("DiffApply")), nullptr);
  auto* close = view->findChild<QPushButton*>(QStringLiteral("DiffClose"));
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(close->text(), QStringLiteral("Close"));

  // A file replaces the list shown.
  Find<QPushButton>("CompareFile")->click();
  ASSERT_NE(form->view(), nullptr);
  EXPECT_NE(form->view(), view);
  EXPECT_TRUE(form->view()->windowTitle().contains(QStringLiteral("compare.xpc")));
  EXPECT_EQ(form->view()->list()->topLevelItemCount(), 2);
  form->view()->close();
  EXPECT_EQ(editor.presets().Image(), before);
  EXPECT_TRUE(boxes.empty());
}

}  // namespace
}  // namespace korvan::test
