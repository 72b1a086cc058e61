// The bank menus and the store dialog on their widgets, over an editor on the manual clock.

#include "ui/preset_menus.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include "core/manual_scheduler.h"
#include "core/map_settings.h"
#include "editor/editor.h"
#include "ui/main_window.h"
#include "ui/qt_ui.h"
#include "ui/store_dialog.h"

namespace korvan::test {
namespace {

class PresetMenusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui.boxAnswer = [this](const std::string& text) -> std::optional<MsgResult> {
      boxes.push_back(text);
      return answer;
    };
  }
  PresetMenus& menus() { return *window.presetMenus(); }
  StoreDialog& dialog() { return *menus().storeDialog(); }
  template <typename W>
  W* Find(const char* name) {
    W* w = dialog().findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  // The grid button that shows an item.
  QToolButton* ButtonOf(QAction* a) {
    for (QObject* o : a->associatedObjects())
      if (auto* b = qobject_cast<QToolButton*>(o); b && b->defaultAction() == a) return b;
    return nullptr;
  }
  void StoreVia(int bank, int slot, const QString& name, bool lock = false) {
    menus().item(true, bank, slot)->trigger();
    ASSERT_TRUE(dialog().isVisible());
    auto* box = Find<QLineEdit>("PresetName");
    box->setText(name);
    Find<QCheckBox>("cbLockPreset")->setChecked(lock);
    QTest::mouseClick(Find<QPushButton>("btOK"), Qt::LeftButton);
  }

  ManualScheduler clock;
  QtUi ui;
  MapSettings settings;
  Editor editor{ui, clock};
  MainWindow window{editor, ui, settings};
  std::vector<std::string> boxes;
  MsgResult answer = MsgResult::Yes;
};

TEST_F(PresetMenusTest, FourMenusOfSixtyItemsInThreeColumns) {
  const QMenu* qmenus[] = {window.storeMenu(false), window.storeMenu(true),
                          window.recallMenu(false), window.recallMenu(true)};
  const char* names[] = {"StoreToInt", "StoreToCard", "RecallFromInt", "RecallFromCard"};
  window.show();
  for (int m = 0; m < 4; ++m) {
    for (int n : {1, 20, 21, 60}) {
      const QString name = QString::fromLatin1(names[m]) + QString::number(n);
      EXPECT_NE(qmenus[m]->findChild<QAction*>(name), nullptr) << name.toStdString();
    }
    const bool store = m < 2;
    const int bank = m % 2;
    QToolButton* first = ButtonOf(menus().item(store, bank, 0));
    QToolButton* twentieth = ButtonOf(menus().item(store, bank, 19));
    QToolButton* col2 = ButtonOf(menus().item(store, bank, 20));
    QToolButton* col3 = ButtonOf(menus().item(store, bank, 40));
    ASSERT_TRUE(first && twentieth && col2 && col3);
    first->parentWidget()->show();  // laid out as the menu shows it
    EXPECT_EQ(first->x(), twentieth->x());
    EXPECT_GT(twentieth->y(), first->y());
    EXPECT_EQ(col2->y(), first->y());
    EXPECT_GT(col2->x(), first->x());
    EXPECT_GT(col3->x(), col2->x());
    first->parentWidget()->hide();
  }
  // The factory bank fills the internal items; an unread card shows numbers only.
  EXPECT_TRUE(menus().item(false, kInternalBank, 0)->isChecked());
  EXPECT_TRUE(menus().item(false, kInternalBank, 0)->text().startsWith(QStringLiteral("1 : ")));
  EXPECT_EQ(menus().item(false, kCardBank, 0)->text(), QStringLiteral("1"));
  EXPECT_FALSE(menus().item(false, kCardBank, 0)->isChecked());
}

// The grids are used from the keyboard as a menu is: the first item has the focus when the menu
// opens, the arrows move by row and by column (stopping at the edges), Return picks; the
// pointer moves the focus once it moves.
TEST_F(PresetMenusTest, TheGridsAnswerArrowsAndReturn) {
  struct Case {
    std::vector<Qt::Key> keys;
    const char* number;  // of the store dialog opened
  } cases[] = {
      {{}, "1"},
      {{Qt::Key_Down, Qt::Key_Down}, "3"},
      {{Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_Up, Qt::Key_Up}, "41"},
      {{Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Left}, "21"},
      {{Qt::Key_Up, Qt::Key_Left}, "1"},
      {std::vector<Qt::Key>(25, Qt::Key_Down), "20"},
  };
  window.show();
  QMenu* menu = window.storeMenu(true);
  for (const Case& c : cases) {
    // The pointer rests where the menu opens: it takes nothing until it moves.
    QTest::mouseMove(&window, QPoint(60, 40));
    menu->popup(window.mapToGlobal(QPoint(20, 20)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    for (Qt::Key k : c.keys) QTest::keyClick(window.windowHandle(), k);
    QTest::keyClick(window.windowHandle(), Qt::Key_Return);
    EXPECT_FALSE(menu->isVisible()) << c.number;
    ASSERT_TRUE(dialog().isVisible()) << c.number;
    EXPECT_EQ(Find<QLabel>("stSetNr")->text(), QString::fromLatin1(c.number));
    EXPECT_EQ(Find<QLabel>("stBank")->text(), QStringLiteral("Card"));
    QTest::mouseClick(Find<QPushButton>("btCANCEL"), Qt::LeftButton);
  }

  // The pointer moved onto an item takes the focus with it.
  menu->popup(window.mapToGlobal(QPoint(20, 20)));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
  QTest::mouseMove(ButtonOf(menus().item(true, kCardBank, 44)));
  QTest::keyClick(window.windowHandle(), Qt::Key_Down);
  QTest::keyClick(window.windowHandle(), Qt::Key_Return);
  ASSERT_TRUE(dialog().isVisible());
  EXPECT_EQ(Find<QLabel>("stSetNr")->text(), QStringLiteral("46"));
  QTest::mouseClick(Find<QPushButton>("btCANCEL"), Qt::LeftButton);

  // As a submenu: Left from the first column goes back to the menu it came from.
  QMenu* parent = nullptr;
  for (QObject* o : menu->menuAction()->associatedObjects())
    if (auto* m = qobject_cast<QMenu*>(o)) parent = m;
  ASSERT_NE(parent, nullptr);
  parent->popup(window.mapToGlobal(QPoint(20, 20)));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(parent));
  QTest::keyClick(window.windowHandle(), Qt::Key_C);  // "Store To &Card Presets"
  ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 2000));
  QTest::keyClick(window.windowHandle(), Qt::Key_Left);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !menu->isVisible(); }, 2000));
  EXPECT_TRUE(parent->isVisible());
  QTest::keyClick(window.windowHandle(), Qt::Key_Right);
  ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 2000));
  QTest::keyClick(window.windowHandle(), Qt::Key_Down);
  QTest::keyClick(window.windowHandle(), Qt::Key_Return);
  EXPECT_FALSE(parent->isVisible());
  ASSERT_TRUE(dialog().isVisible());
  EXPECT_EQ(Find<QLabel>("stSetNr")->text(), QStringLiteral("2"));
  EXPECT_TRUE(boxes.empty());
}

TEST_F(PresetMenusTest, StoreDialogStoresLocksAndRefusesABlankName) {
  const int slot = 4;
  editor.presets().ClearPreset(kInternalBank, slot);
  menus().Refresh();
  menus().item(true, kInternalBank, slot)->trigger();
  ASSERT_TRUE(dialog().isVisible());
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(dialog().windowTitle(), QStringLiteral("Store Set as.."));
  EXPECT_EQ(Find<QLabel>("stBank")->text(), QStringLiteral("Intern"));
  EXPECT_EQ(Find<QLabel>("stSetNr")->text(), QStringLiteral("5"));
  EXPECT_FALSE(Find<QCheckBox>("cbLockPreset")->isChecked());
  EXPECT_FALSE(Find<QCheckBox>("cbSyncAlso")->isEnabled());  // stand-alone

  // A blank name: refused, the dialog stays with an empty box.
  Find<QLineEdit>("PresetName")->setText(QStringLiteral("   "));
  QTest::mouseClick(Find<QPushButton>("btOK"), Qt::LeftButton);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "Please enter a Preset Name !");
  EXPECT_TRUE(dialog().isVisible());
  EXPECT_EQ(Find<QLineEdit>("PresetName")->text(), QString());

  // Typed and committed with Return: upper case, eight characters.
  auto* box = Find<QLineEdit>("PresetName");
  box->setFocus();
  QTest::keyClicks(box, QStringLiteral("bass&mid"));
  QTest::keyClick(box, Qt::Key_Return);
  EXPECT_EQ(box->text(), QStringLiteral("BASS&MID"));
  Find<QCheckBox>("cbLockPreset")->setChecked(true);
  QTest::mouseClick(Find<QPushButton>("btOK"), Qt::LeftButton);
  EXPECT_FALSE(dialog().isVisible());
  for (bool store : {true, false}) {
    QAction* a = menus().item(store, kInternalBank, slot);
    EXPECT_EQ(a->text(), QStringLiteral("5 : BASS&&MID"));
    EXPECT_TRUE(a->isChecked());
    EXPECT_TRUE(a->toolTip().endsWith(QStringLiteral("(locked)")));
  }

  // The locked slot asks first; No opens nothing.
  boxes.clear();
  answer = MsgResult::No;
  menus().item(true, kInternalBank, slot)->trigger();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "Preset 5 is locked,\n\n Overwrite lock?");
  EXPECT_FALSE(dialog().isVisible());

  // Clear Preset empties both items.
  answer = MsgResult::Yes;
  menus().item(true, kInternalBank, slot)->trigger();
  QTest::mouseClick(Find<QPushButton>("btClear"), Qt::LeftButton);
  EXPECT_FALSE(dialog().isVisible());
  EXPECT_EQ(menus().item(false, kInternalBank, slot)->text(), QStringLiteral("5"));
  EXPECT_FALSE(menus().item(false, kInternalBank, slot)->isChecked());
}

TEST_F(PresetMenusTest, RecallFromTheMenuAsksAfterAnEdit) {
  StoreVia(kCardBank, 2, QStringLiteral("LOUD"));
  boxes.clear();
  menus().item(false, kCardBank, 3)->trigger();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "Empty Preset! Nothing to Recall");
  EXPECT_FALSE(menus().item(false, kCardBank, 3)->isChecked());  // still empty

  editor.model().EditValue(editor.model().Ctrl(7, 2), 99);
  editor.model().ProcessChanges();
  boxes.clear();
  answer = MsgResult::No;
  menus().item(false, kCardBank, 2)->trigger();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "Recall Card Preset : 3 : LOUD    \nwithout storing current preset ?");
  EXPECT_EQ(editor.model().Ctrl(7, 2).value, 99);
}

}  // namespace
}  // namespace korvan::test
