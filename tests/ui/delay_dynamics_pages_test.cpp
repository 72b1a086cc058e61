// The Long Delay, Short Delay, Dyn 2 and Limiter pages, driven as a user drives them.

#include <QCheckBox>
#include <QComboBox>
#include <QMouseEvent>
#include <QToolButton>

#include "page_fixture.h"
#include "ui/widgets/delay_handle.h"
#include "ui/widgets/vu_meter.h"

namespace korvan::test {
namespace {

// Adds one helper to PageTest: it puts the Long Delay page into the metric display with the
// outputs panel chosen, the state that the first two tests start from.
class DelayDynamicsTest : public PageTest {
 protected:
  // Mode 1 shows delays as distances, which is why the fields read "m" and "mm", and mode 0 shows
  // them as times. The mode is set before the page is shown so the fields are formatted in metres
  // from the start. Select button 4 is output 1 and brings up the outputs' rows, and Drain lets
  // the timer-driven refresh land.
  void ShowOutputsInMetric() {
    window.SetDelayDisplayMode(1);
    window.ShowPage(MainWindow::kLongDelay);
    QTest::mouseClick(window.selectButton(4), Qt::LeftButton);
    Drain();
  }
};

// Each step is 5 cm: 1.50 m is 30 steps, so 1.52 rounds down to 30 and 1.53 rounds up to 31, shown
// as 1.55 m. A comma is taken as the decimal point, 300 clamps to the top step 4000 (200.00 m) and
// -5 clamps to 0.
TEST_F(DelayDynamicsTest, TypedLongDelaysRoundToSteps) {
  ShowOutputsInMetric();
  struct Case {
    const char* typed;
    int steps;
    const char* shown;
  } cases[] = {
      {"1,5 m", 30, "1.50 m"},   {"1.52", 30, "1.50 m"}, {"1.53 m", 31, "1.55 m"},
      {"300", 4000, "200.00 m"}, {"-5", 0, "0.00 m"},
  };
  for (const Case& c : cases) {
    Type("LDelay3", QString::fromUtf8(c.typed));
    // Output 3 is module 7, because outputs 1..6 are modules 5..10.
    EXPECT_EQ(C(7, mc::LongDelay).value, c.steps) << c.typed;
    EXPECT_EQ(Text("LDelay3"), QString::fromUtf8(c.shown)) << c.typed;
  }
  // Text that is no number leaves the field reformatted as 0.00 m, which after the -5 case is also
  // the stored value.
  Type("LDelay3", QStringLiteral("far"));
  EXPECT_EQ(Text("LDelay3"), QStringLiteral("0.00 m"));

  // Time at 20 °C.
  window.SetDelayDisplayMode(0);
  // 582.24 ms is the same top step 4000 as 200 m, since 200 m / 0.58224 s is 343.5 m/s.
  Type("LDelay3", QStringLiteral("582.24"));
  EXPECT_EQ(C(7, mc::LongDelay).value, 4000);
  EXPECT_EQ(Text("LDelay3"), QStringLiteral("582.24 ms"));
}

TEST_F(DelayDynamicsTest, LongHandlesFollowTheSourceAndDragToTheEnd) {
  // With Routing 1 on all six output modules, every row shows its yellow handle and hides its red
  // one.
  for (int m = 5; m <= 10; ++m) C(m, mc::Routing).value = 1;
  ShowOutputsInMetric();
  for (int r = 1; r <= 6; ++r) {
    EXPECT_FALSE(Find<DelayHandle>(("ImgYellow" + std::to_string(r)).c_str())->isHidden()) << r;
    EXPECT_TRUE(Find<DelayHandle>(("ImgRed" + std::to_string(r)).c_str())->isHidden()) << r;
  }
  // ImgYellow2 is output 2's handle, module 6. Settle closes any open undo step so that the drag
  // cannot merge into an earlier edit.
  auto* handle = Find<DelayHandle>("ImgYellow2");
  EditHistory& history = editor.history();
  history.Settle();
  const int before = C(6, mc::LongDelay).value;
  const size_t steps = history.UndoCount();
  QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(11, 11));
  // Each move is sent as a raw event whose buttons state holds the left button, so the handle sees
  // a drag in progress.
  for (const int x : {120, 400}) {
    QMouseEvent move(QEvent::MouseMove, QPointF(x, 11), handle->mapToGlobal(QPointF(x, 11)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(handle, &move);
    // The gap between moves is longer than the coalescing window, so the single undo step checked
    // below comes from the drag itself and not from timing.
    clock.Advance(EditHistory::kCoalesceMs + 200);  // a slow drag
  }
  QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(400, 11));
  Drain();
  // x 400 lies past the track's end, so the value clamps to step 4000 (200.00 m) and the handle
  // stops at x 238.
  EXPECT_EQ(C(6, mc::LongDelay).value, 4000);
  EXPECT_EQ(handle->x(), 238);
  EXPECT_EQ(Text("LDelay2"), QStringLiteral("200.00 m"));
  // The whole drag is one undo step.
  EXPECT_EQ(history.UndoCount(), steps + 1);
  // A result of rfind at position 0 equal to 0 means the caption starts with that text.
  EXPECT_EQ(editor.UndoCaption().rfind("Undo Output 2 ", 0), 0u) << editor.UndoCaption();
  ASSERT_TRUE(editor.Undo());
  Drain();
  EXPECT_EQ(C(6, mc::LongDelay).value, before);

  // The inputs panel: A's handle is the red one of the first row.
  QTest::mouseClick(window.selectButton(0), Qt::LeftButton);
  Drain();
  EXPECT_FALSE(Find<DelayHandle>("ImgRed1")->isHidden());
  EXPECT_TRUE(Find<DelayHandle>("ImgYellow1")->isHidden());
  EXPECT_TRUE(Find<QLineEdit>("DelayA")->isEnabled());
  EXPECT_FALSE(Find<QCheckBox>("cbDelLinkOn")->isEnabled());
}

// Short delay steps are 2 mm and are truncated, not rounded: 125 / 2 = 62.5 is stored as 62 and
// shown as 124 mm. Phase steps are 5°: 47 gives 9 steps (45°), and 200 clamps to 36 (180°), where
// the up button adds nothing. Only select buttons 4..9, the outputs, stay enabled.
TEST_F(DelayDynamicsTest, ShortDelayTruncatesAndPhaseSteps) {
  window.SetDelayDisplayMode(1);
  window.ShowPage(MainWindow::kShortDelay);
  Type("SDelay2", QStringLiteral("125"));
  EXPECT_EQ(C(6, mc::ShortDelay).value, 62);
  EXPECT_EQ(Text("SDelay2"), QStringLiteral("124 mm"));
  Type("Phase2", QStringLiteral("47"));
  EXPECT_EQ(C(6, mc::Phase).value, 9);
  EXPECT_EQ(Text("Phase2"), QStringLiteral("45 °"));
  Type("Phase2", QStringLiteral("200"));
  EXPECT_EQ(C(6, mc::Phase).value, 36);
  QTest::mouseClick(Find<QWidget>("PhaseSpin2")->findChild<QToolButton*>("PhaseSpin2Up"),
                    Qt::LeftButton);
  EXPECT_EQ(C(6, mc::Phase).value, 36);
  Find<QCheckBox>("InvPol2")->setChecked(true);
  EXPECT_EQ(C(6, mc::InvPolarity).value, 1);
  for (int c = 0; c < 10; ++c) EXPECT_EQ(window.selectButton(c)->isEnabled(), c >= 4) << c;
}

// Channel 2 is module 3 and sets the page's meter selector to 2. Typed values clamp to their ends:
// -70 becomes step 0 (-60 dB), 0.5 ms becomes step 0 (1 ms), and 5000 ms becomes step 251 (4000
// ms), where the up button adds nothing.
TEST_F(DelayDynamicsTest, Dyn2FieldsClampTypedValues) {
  window.context().shownChannel = 2;
  window.ShowPage(MainWindow::kDyn2);
  EXPECT_EQ(editor.status().dynSelector, 2);
  Type("DynThresDB", QStringLiteral("-70"));
  EXPECT_EQ(C(3, mc::DynThreshold).value, 0);
  EXPECT_EQ(Text("DynThresDB"), QStringLiteral("-60 dB"));
  Type("AtckEdit", QStringLiteral("0.5"));
  EXPECT_EQ(C(3, mc::DynAttack).value, 0);
  EXPECT_EQ(Text("AtckEdit"), QStringLiteral("1 ms"));
  Type("RelEdit", QStringLiteral("5000"));
  EXPECT_EQ(C(3, mc::DynRelease).value, 251);
  QTest::mouseClick(Find<QWidget>("RelSpin")->findChild<QToolButton*>("RelSpinUp"), Qt::LeftButton);
  EXPECT_EQ(C(3, mc::DynRelease).value, 251);
  EXPECT_EQ(Text("RelEdit"), QStringLiteral("4000 ms"));
  Find<QComboBox>("Ratio")->setCurrentIndex(15);
  EXPECT_EQ(C(3, mc::DynRatio).value, 15);

  // Another channel's button re-binds the page.
  QTest::mouseClick(window.selectButton(5), Qt::LeftButton);
  Drain();
  // The release field now shows channel 5's own value, and the meter selector follows the channel.
  EXPECT_EQ(Text("RelEdit"), QStringLiteral("500 ms"));
  EXPECT_EQ(editor.status().dynSelector, 5);
  window.ShowPage(MainWindow::kRouting);
  EXPECT_EQ(editor.status().dynSelector, kMeterHidden);
}

// Until the user touches a row, the page's selector is kLimiterOff. Ticking output 4's box (module
// 8) selects output index 3, checks its select button 7 (4 + 3) and points the limiter meter at
// it.
TEST_F(DelayDynamicsTest, LimiterRowsSelectTheirOutputOnlyForTheUser) {
  window.context().selectedOutput = 0;
  window.ShowPage(MainWindow::kLimiter);
  EXPECT_EQ(editor.status().limSelector, kLimiterOff);
  Find<QCheckBox>("LimitOn4")->setChecked(true);
  Drain();
  EXPECT_EQ(C(8, mc::LimitOn).value, 1);
  EXPECT_EQ(window.context().selectedOutput, 3);
  EXPECT_TRUE(window.selectButton(7)->isChecked());
  EXPECT_EQ(editor.status().limSelector, 3);

  // The same tick from the unit changes no selection.
  ASSERT_TRUE(editor.model().ApplyReceivedEntry(6, mc::LimitOn, 1));
  Drain();
  EXPECT_TRUE(Find<QCheckBox>("LimitOn2")->isChecked());
  EXPECT_EQ(window.context().selectedOutput, 3);

  // Typing into a row also selects that row's output. Here -70 clamps to step 0 (-24 dB) on output
  // 6, and 3000 on output 1 is stored as step 237.
  Type("ThresDB6", QStringLiteral("-70"));
  EXPECT_EQ(C(10, mc::LimitThreshold).value, 0);
  EXPECT_EQ(Text("ThresDB6"), QStringLiteral("-24 dB"));
  EXPECT_EQ(window.context().selectedOutput, 5);
  Type("LimRel1", QStringLiteral("3000"));
  EXPECT_EQ(C(5, mc::LimitRelease).value, 237);
  EXPECT_EQ(window.context().selectedOutput, 0);
  window.ShowPage(MainWindow::kRouting);
  EXPECT_EQ(editor.status().limSelector, kMeterHidden);
}

// The Dyn values feed DynVu1..3 and the Lim values feed LimVu1..2. The third dynamics meter runs
// in the inverted direction.
TEST_F(DelayDynamicsTest, PageMetersTakeTheirReportValues) {
  MeterValues v;
  v.dyn = {30, 12, 0};
  v.lim = {20, 5};
  window.ShowPage(MainWindow::kDyn2);
  ui.Meters(v);
  EXPECT_EQ(Find<TVuMeter>("DynVu1")->Progress(), 30);
  EXPECT_EQ(Find<TVuMeter>("DynVu2")->Progress(), 12);
  EXPECT_TRUE(Find<TVuMeter>("DynVu3")->InvDirection());
  window.ShowPage(MainWindow::kLimiter);
  ui.Meters(v);
  EXPECT_EQ(Find<TVuMeter>("LimVu1")->Progress(), 20);
  EXPECT_EQ(Find<TVuMeter>("LimVu2")->Progress(), 5);
  EXPECT_EQ(Find<TVuMeter>("DynVu1")->Progress(), 30);  // a hidden page's meters stay
}

}  // namespace
}  // namespace korvan::test
