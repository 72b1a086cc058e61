// What a screen reader gets from the window's own accessible interfaces, in-process (the same
// window is operated over AT-SPI by tests/atspi).

#include <gtest/gtest.h>
#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include "page_fixture.h"
#include "ui/connect_window.h"
#include "ui/progress_window.h"

namespace korvan::test {
namespace {

// Each check asks Qt's accessibility layer directly, so what a widget reports as name, role, value
// and text is what an assistive tool would get from it.
class AccessibilityTest : public PageTest {
 protected:
  static QAccessibleInterface* Iface(QObject* o) {
    return QAccessible::queryAccessibleInterface(o);
  }
  template <typename W>
  QList<W*> Everywhere() {
    QList<W*> all = window.findChildren<W*>();
    all += window.connectWindow()->findChildren<W*>();
    all += ui.progress().findChildren<W*>();
    return all;
  }
};

TEST_F(AccessibilityTest, LabelsKeepTheirNameAndReadAsTheTextShown) {
  QStringList seen;
  for (QLabel* l : Everywhere<QLabel>()) {
    // Only labels that were given an accessible name are checked, and every name in the list below
    // must be among them.
    if (l->accessibleName().isEmpty()) continue;
    // Panel1 gets known text so the partial read at the end has fixed characters; the other labels
    // keep their text.
    l->setText(l->objectName() == QLatin1String("Panel1") ? QStringLiteral("Linked") : l->text());
    QAccessibleInterface* a = Iface(l);
    ASSERT_NE(a, nullptr);
    // The accessible name is the object name, not the shown text: a label is found by name and its
    // words are read through the text interface.
    EXPECT_EQ(a->text(QAccessible::Name), l->objectName());
    ASSERT_NE(a->textInterface(), nullptr) << l->objectName().toStdString();
    // An end offset of -1 asks for the text to its end.
    EXPECT_EQ(a->textInterface()->text(0, -1), l->text()) << l->objectName().toStdString();
    EXPECT_EQ(a->textInterface()->characterCount(), l->text().size());
    seen << l->objectName();
  }
  for (const char* name : {"Panel0", "Panel1", "Panel2", "stBank", "stNr", "stPresetName",
                           "Ledited", "stCurConfig", "StatusBar1", "Label1", "Label2"})
    EXPECT_TRUE(seen.contains(QLatin1String(name))) << name;
  // Offsets 0 to 3 give the first three characters of "Linked".
  EXPECT_EQ(Iface(Find<QLabel>("Panel1"))->textInterface()->text(0, 3), QStringLiteral("Lin"));
}

TEST_F(AccessibilityTest, CombosAreFoundByNameAndReadTheirItem) {
  QStringList seen;
  for (QComboBox* c : Everywhere<QComboBox>()) {
    if (c->objectName().isEmpty()) continue;
    // Choosing the last item makes the value and text reads report a chosen entry.
    c->setCurrentIndex(c->count() - 1);
    QAccessibleInterface* a = Iface(c);
    EXPECT_EQ(a->role(), QAccessible::ComboBox);
    EXPECT_EQ(a->text(QAccessible::Name), c->objectName());
    EXPECT_EQ(a->text(QAccessible::Value), c->currentText());
    ASSERT_NE(a->textInterface(), nullptr);
    EXPECT_EQ(a->textInterface()->text(0, -1), c->currentText());
    seen << c->objectName();
  }
  for (const char* name : {"Routing1", "BandName", "HPType", "OpMode", "CommPortBox"})
    EXPECT_TRUE(seen.contains(QLatin1String(name))) << name;
}

TEST_F(AccessibilityTest, PageTabsAreAPageTabListThatSwitchesByItsAction) {
  auto* tabs = window.findChild<QWidget*>(QStringLiteral("PageTabs"));
  ASSERT_NE(tabs, nullptr);
  QAccessibleInterface* list = Iface(tabs);
  EXPECT_EQ(list->role(), QAccessible::PageTabList);
  // One tab in the list for each page of the window.
  ASSERT_EQ(list->childCount(), MainWindow::kPageCount);
  QAccessibleInterface* xover = nullptr;
  for (int i = 0; i < list->childCount(); ++i) {
    EXPECT_EQ(list->child(i)->role(), QAccessible::PageTab);
    if (list->child(i)->text(QAccessible::Name) == QLatin1String("X-Over")) xover = list->child(i);
  }
  ASSERT_NE(xover, nullptr);
  EXPECT_FALSE(xover->state().selected);
  // The press action switches pages as a screen reader would; Drain runs the queued events before
  // the page index is read.
  xover->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  Drain();
  EXPECT_EQ(window.currentPageIndex(), MainWindow::kXOver);
  EXPECT_TRUE(xover->state().selected);
}

TEST_F(AccessibilityTest, BankMenusHoldTheirSixtyItems) {
  int grids = 0;
  for (QMenu* m : window.findChildren<QMenu*>()) {
    QAccessibleInterface* a = Iface(m);
    // A bank menu is known by its single accessible child, the PresetGrid; other menus are
    // skipped.
    if (a->childCount() != 1 || a->child(0)->object()->objectName() != QLatin1String("PresetGrid"))
      continue;
    ++grids;
    QAccessibleInterface* grid = a->child(0);
    // Items are named from one, so item 0 starts with "1" and item 59 with "60".
    ASSERT_EQ(grid->childCount(), kPresetsPerBank);
    EXPECT_TRUE(grid->child(0)->text(QAccessible::Name).startsWith(QLatin1String("1")));
    EXPECT_EQ(grid->child(59)->text(QAccessible::Name).left(2), QStringLiteral("60"));
    EXPECT_EQ(grid->parent()->object(), m);
  }
  EXPECT_EQ(grids, 4);
}

}  // namespace
}  // namespace korvan::test
