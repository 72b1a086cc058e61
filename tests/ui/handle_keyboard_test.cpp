// The graph and delay handles from the keyboard: the keys move them, a run of presses is one undo
// step, the focus shows, and each handle describes what it moves and its value.

#include <QLineEdit>
#include <QToolButton>

#include "page_fixture.h"
#include "ui/graphs/graph_handle.h"
#include "ui/widgets/delay_handle.h"

namespace korvan::test {
namespace {

class HandleKeyboardTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    Drain();
  }
  void Set(int modix, int mcix, int v) { editor.model().SetValue(C(modix, mcix), v, NOTIFY_FULL); }
  // Presses a key on the focused handle, a second after the last (so no two join by time alone).
  void Key(QWidget* handle, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyClick(handle, key, mods);
    clock.Advance(EditHistory::kCoalesceMs + 100);
    QApplication::processEvents();
  }
};

// Each kind of handle: Left/Right one step, Shift ten, Home/End the ends; Up/Down move an EQ
// handle's gain and nothing else's.
TEST_F(HandleKeyboardTest, ArrowKeysMoveEachKindOfHandleByStepsToTheEnds) {
  const struct {
    int page;
    int selectButton;  // clicked before, -1 for none
    const char* handle;
    int modix, horizontal, vertical;  // vertical -1: none
    int start, max;
  } cases[] = {
      {MainWindow::kXOver, 4, "ImgX2", 5, mc::LPFreq, -1, 200, 320},
      {MainWindow::kEq, 0, "ImgBand1", 1, mc::EqFreq(0), mc::EqGain(0), 100, 320},
      {MainWindow::kDyn1, 1, "ImgDyn1", 2, mc::DynEqFreq, mc::DynEqGain, 60, 320},
      {MainWindow::kLongDelay, 4, "ImgRed2", 6, mc::LongDelay, -1, 500, 4000},
      {MainWindow::kShortDelay, -1, "ImgRedS3", 7, mc::ShortDelay, -1, 30, 2000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.handle);
    Set(c.modix, c.horizontal, c.start);
    if (c.vertical >= 0) Set(c.modix, c.vertical, 150);
    window.ShowPage(c.page);
    if (c.selectButton >= 0) QTest::mouseClick(window.selectButton(c.selectButton), Qt::LeftButton);
    Drain();
    auto* h = Find<QWidget>(c.handle);
    ASSERT_TRUE(h->isVisible());
    EXPECT_NE(h->focusPolicy() & Qt::TabFocus, 0);
    h->setFocus();
    ASSERT_TRUE(h->hasFocus());
    const QPoint at = h->pos();
    Key(h, Qt::Key_Right);
    EXPECT_EQ(C(c.modix, c.horizontal).value, c.start + 1);
    Key(h, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(C(c.modix, c.horizontal).value, c.start + 11);
    Key(h, Qt::Key_Left);
    EXPECT_EQ(C(c.modix, c.horizontal).value, c.start + 10);
    Drain();
    EXPECT_GT(h->x(), at.x());  // the handle follows
    Key(h, Qt::Key_Up);
    Key(h, Qt::Key_Down, Qt::ShiftModifier);
    if (c.vertical >= 0) {
      EXPECT_EQ(C(c.modix, c.vertical).value, 141);
      Drain();
      EXPECT_GT(h->y(), at.y());
    }
    EXPECT_EQ(C(c.modix, c.horizontal).value, c.start + 10);
    Key(h, Qt::Key_End);
    EXPECT_EQ(C(c.modix, c.horizontal).value, c.max);
    Key(h, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(C(c.modix, c.horizontal).value, c.max);
    Key(h, Qt::Key_Home);
    EXPECT_EQ(C(c.modix, c.horizontal).value, 0);
    Key(h, Qt::Key_Left);
    EXPECT_EQ(C(c.modix, c.horizontal).value, 0);
    EXPECT_TRUE(h->hasFocus());
  }
}

// Keys on a band's handle select the band; the whole run of presses, however slow, is one undo
// step named after the band, and ends when the focus leaves the handle.
TEST_F(HandleKeyboardTest, ARunOfPressesOnOneHandleIsOneUndoStep) {
  window.ShowPage(MainWindow::kEq);
  Set(1, mc::EqGain(1), 120);
  Set(1, mc::EqBandsShown, 1);
  Drain();
  EditHistory& history = editor.history();
  history.Settle();
  const ParameterImage start = editor.presets().Image();
  const size_t steps = history.UndoCount();
  auto* band2 = Find<GraphHandle>("ImgBand2");
  band2->setFocus();
  Key(band2, Qt::Key_Right);
  Key(band2, Qt::Key_Up, Qt::ShiftModifier);
  Key(band2, Qt::Key_Up);
  Key(band2, Qt::Key_Left, Qt::ShiftModifier);
  EXPECT_EQ(C(1, mc::EqSelectedBand).value, 1);
  EXPECT_TRUE(band2->opaque());
  EXPECT_EQ(C(1, mc::EqGain(1)).value, 131);
  EXPECT_EQ(Text("EqGain"), QStringLiteral("-1.9 dB"));
  Find<QLineEdit>("EqFreq")->setFocus();
  Drain();
  EXPECT_EQ(history.UndoCount(), steps + 1);
  EXPECT_EQ(editor.UndoCaption(), "Undo Input A EQ band 2");
  ASSERT_TRUE(editor.Undo());
  Drain();
  EXPECT_EQ(editor.presets().Image(), start);

  // An undo in the middle of a run closes it: the presses after it are a step of their own.
  band2->setFocus();
  Key(band2, Qt::Key_Down);
  ASSERT_TRUE(editor.Undo());
  Drain();
  const size_t afterUndo = history.UndoCount();
  Key(band2, Qt::Key_Down);
  Key(band2, Qt::Key_Right);
  Find<QLineEdit>("EqFreq")->setFocus();
  Drain();
  EXPECT_EQ(history.UndoCount(), afterUndo + 1);

  // A delay handle's run likewise.
  window.ShowPage(MainWindow::kShortDelay);
  Drain();
  history.Settle();
  const size_t before = history.UndoCount();
  auto* delay = Find<DelayHandle>("ImgRedS1");
  delay->setFocus();
  for (int i = 0; i < 3; ++i) Key(delay, Qt::Key_Right, Qt::ShiftModifier);
  Find<QLineEdit>("SDelay1")->setFocus();
  Drain();
  EXPECT_EQ(C(5, mc::ShortDelay).value, 30);
  EXPECT_EQ(history.UndoCount(), before + 1);
  EXPECT_EQ(editor.UndoCaption().rfind("Undo Output 1 ", 0), 0u) << editor.UndoCaption();
}

TEST_F(HandleKeyboardTest, HandlesDescribeWhatTheyMoveAndShowTheFocus) {
  Set(6, mc::EqFreq(2), 190);
  Set(6, mc::EqGain(2), 190);
  Set(6, mc::EqBandsShown, 2);
  window.ShowPage(MainWindow::kEq);
  QTest::mouseClick(window.selectButton(5), Qt::LeftButton);  // output 2
  Drain();
  auto* band3 = Find<GraphHandle>("ImgBand3");
  EXPECT_EQ(band3->accessibleName(), QStringLiteral("ImgBand3"));
  EXPECT_EQ(band3->accessibleDescription(), QStringLiteral("Output 2 EQ band 3: 1.24 kHz, 4 dB"));
  band3->setFocus();
  Key(band3, Qt::Key_Right);
  EXPECT_EQ(band3->accessibleDescription(), QStringLiteral("Output 2 EQ band 3: 1.27 kHz, 4 dB"));

  // The focused handle wears a frame of the highlight colour; without the focus it has none.
  const QRgb highlight = band3->palette().color(QPalette::Highlight).rgb();
  auto framed = [&](QWidget* w) {
    const QImage image = w->grab().toImage();
    return image.pixel(1, image.height() / 2) == highlight;
  };
  EXPECT_TRUE(framed(band3));
  Find<QLineEdit>("EqFreq")->setFocus();
  EXPECT_FALSE(framed(band3));

  window.ShowPage(MainWindow::kXOver);
  QTest::mouseClick(window.selectButton(4), Qt::LeftButton);
  Set(5, mc::HPFreq, 180);
  Drain();
  EXPECT_EQ(Find<QWidget>("ImgX1")->accessibleDescription(),
            QStringLiteral("Output 1 high-pass frequency: 1 kHz"));

  window.SetDelayDisplayMode(1);
  window.ShowPage(MainWindow::kLongDelay);
  QTest::mouseClick(window.selectButton(4), Qt::LeftButton);
  Set(5, mc::LongDelay, 30);
  Drain();
  auto* red1 = Find<DelayHandle>("ImgRed1");
  EXPECT_TRUE(red1->accessibleDescription().endsWith(QStringLiteral(": 1.50 m")))
      << red1->accessibleDescription().toStdString();
  red1->setFocus();
  EXPECT_TRUE(framed(red1));
}

}  // namespace
}  // namespace korvan::test
