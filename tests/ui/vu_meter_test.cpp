// TVuMeter rendered offscreen: frame, zones, direction, peak hold, exclusive-or text, repaints,
// and what an accessibility client reads.

#include "ui/widgets/vu_meter.h"

#include <gtest/gtest.h>
#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QImage>
#include <QSet>
#include <QTest>

#include <string>
#include <utility>
#include <vector>

namespace korvan::test {
namespace {

// Converts a VuColor to an opaque QRgb so it compares directly with rendered pixels.
QRgb Rgb(VuColor c) {
  return qRgb(c.r, c.g, c.b);
}

// One column of a rendering as runs of (colour, rows), top to bottom.
using Runs = std::vector<std::pair<QRgb, int>>;

// Run-length codes column x from top to bottom. A framed, empty 100-row column gives
// {black,1},{back,98},{black,1}.
Runs Column(const QImage& image, int x) {
  Runs runs;
  for (int y = 0; y < image.height(); ++y) {
    // Forcing alpha to 0xFF makes every pixel compare equal to colours built by qRgb, which are
    // opaque.
    const QRgb c = image.pixel(x, y) | 0xFF000000u;
    if (!runs.empty() && runs.back().first == c) {
      ++runs.back().second;
    } else {
      runs.push_back({c, 1});
    }
  }
  return runs;
}

QImage Render(TVuMeter& meter) {
  // RGB32 makes pixel() return 0xFFRRGGBB values, whatever the grab's own format.
  return meter.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

constexpr QRgb kBlack = 0xFF000000u;
const QRgb kGreen = Rgb(kVuGreen), kYellow = Rgb(kVuYellow), kRed = Rgb(kVuRed);

// MeterA is 8 x 100 with a one-pixel black frame. Progress 7 fills all 98 inner rows: 13 red + 15
// yellow + 70 green = 98.
TEST(TVuMeterPaint, AHundredPixelMeterKeepsItsFrameAroundAFullBar) {
  TVuMeter meter;
  ConfigureMeter(meter, MeterInstance::MeterA);
  meter.SetProgress(7);
  const QImage image = Render(meter);
  ASSERT_EQ(image.size(), QSize(8, 100));
  for (int x = 0; x < 8; ++x) {
    EXPECT_EQ(image.pixel(x, 0), kBlack) << x;
    EXPECT_EQ(image.pixel(x, 99), kBlack) << x;
  }
  for (int y = 0; y < 100; ++y) {
    EXPECT_EQ(image.pixel(0, y), kBlack) << y;
    EXPECT_EQ(image.pixel(7, y), kBlack) << y;
  }
  // Red above 86 %, yellow above 71 %, green below; the peak line (red) on the top two rows.
  const Runs want{{kBlack, 1}, {kRed, 13}, {kYellow, 15}, {kGreen, 70}, {kBlack, 1}};
  for (int x = 1; x <= 6; ++x) EXPECT_EQ(Column(image, x), want) << x;
}

// MeterB has maximum 7, so each value is a fraction of the 98 inner rows. Value 5 gives 70 green
// rows over 28 of background; value 6 adds 14 yellow rows above the 70 green.
TEST(TVuMeterPaint, MaxSevenSpreadsItsValuesOverTheZones) {
  struct Case {
    int value;
    Runs column;  // column 3, rows 0..99
  };
  TVuMeter probe;
  // Expected background colour, read from a default meter.
  const QRgb back = probe.BackColor().rgb();
  const Case cases[] = {
      {0, {{kBlack, 1}, {back, 98}, {kBlack, 1}}},
      // 14 %: 13 rows of green.
      {1, {{kBlack, 1}, {back, 85}, {kGreen, 13}, {kBlack, 1}}},
      {5, {{kBlack, 1}, {back, 28}, {kGreen, 70}, {kBlack, 1}}},
      {6, {{kBlack, 1}, {back, 14}, {kYellow, 14}, {kGreen, 70}, {kBlack, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    TVuMeter meter;
    ConfigureMeter(meter, MeterInstance::MeterB);
    // With the peak hidden, the column shows only the bar.
    meter.SetShowPeak(false);
    meter.SetProgress(c.value);
    EXPECT_EQ(Column(Render(meter), 3), c.column);
  }
}

TEST(TVuMeterPaint, InvDirectionFillsFromTheTop) {
  TVuMeter lower;
  ConfigureMeter(lower, MeterInstance::DynVu3);  // 8 x 90, 0..17, all green
  lower.SetProgress(8);                          // 47 % of H = 89: 41 rows
  const QRgb back = lower.BackColor().rgb();
  EXPECT_EQ(Column(Render(lower), 4), (Runs{{kBlack, 1}, {kGreen, 41}, {back, 47}, {kBlack, 1}}));

  TVuMeter lim;
  ConfigureMeter(lim, MeterInstance::LimVu2);  // 8 x 180, 0..35, all red
  lim.SetProgress(35);
  EXPECT_EQ(Column(Render(lim), 1), (Runs{{kBlack, 1}, {kRed, 178}, {kBlack, 1}}));

  TVuMeter wide;
  wide.resize(100, 15);
  wide.SetKind(TVuMeterKind::gkHorizontalBar);
  wide.SetInvDirection(true);
  wide.SetShowPeak(false);
  // The horizontal meter is 100 x 15 and inverted, so at 50 % it fills from the right. Columns 51
  // to 98 are green, column 50 is background, and column 99 is the frame.
  wide.SetProgress(50);
  const QImage image = Render(wide);
  EXPECT_EQ(image.pixel(50, 7), back);
  EXPECT_EQ(image.pixel(51, 7), kGreen);
  EXPECT_EQ(image.pixel(98, 7), kGreen);
  EXPECT_EQ(image.pixel(99, 7), kBlack);
}

// The first render at 6 sets the peak at the top. After progress drops to 0, ten more renders keep
// the two red peak rows, and the eleventh render shows them gone. The hold is counted in repaints.
TEST(TVuMeterPaint, APeakStaysAtTheTopForPeakTimerRepaints) {
  TVuMeter meter;
  ConfigureMeter(meter, MeterInstance::Meter1);  // 8 x 85, 0..6
  meter.SetProgress(6);
  Render(meter);
  meter.SetProgress(0);
  const QRgb back = meter.BackColor().rgb();
  for (int i = 1; i <= 10; ++i) {
    SCOPED_TRACE(i);
    const Runs col = Column(Render(meter), 2);
    EXPECT_EQ(col, (Runs{{kBlack, 1}, {kRed, 2}, {back, 81}, {kBlack, 1}}));
  }
  const QImage fallen = Render(meter);
  for (int y = 1; y < 84; ++y) EXPECT_EQ(fallen.pixel(2, y), back) << y;
}

// The 2-pixel pen lands exactly on the band the core computes, in every direction.
TEST(TVuMeterPaint, ThePeakLineCoversItsBand) {
  for (TVuMeterKind kind : {TVuMeterKind::gkVerticalBar, TVuMeterKind::gkHorizontalBar}) {
    for (bool inv : {false, true}) {
      SCOPED_TRACE(testing::Message() << static_cast<int>(kind) << " inv " << inv);
      TVuMeter meter;
      if (kind == TVuMeterKind::gkHorizontalBar) meter.resize(100, 15);
      meter.SetKind(kind);
      meter.SetInvDirection(inv);
      meter.SetProgress(80);  // held in the yellow zone over a green bar
      Render(meter);
      meter.SetProgress(20);
      // The band is computed on a copy of the state taken before the render, so it is the band
      // that render draws.
      VuMeterState next = meter.State();
      const VuRect band = next.Paint(meter.width(), meter.height()).peak->band;
      const QImage image = Render(meter);
      int yellow = 0;
      for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
          const bool inBand = x >= band.left && x < band.right && y >= band.top && y < band.bottom;
          EXPECT_EQ(image.pixel(x, y) == kYellow, inBand) << x << "," << y;
          yellow += inBand;
        }
      }
      // The two-pixel line crosses the 13 inner pixels of the bar (15 minus the frame), so 26
      // yellow pixels.
      EXPECT_EQ(yellow, 2 * 13);  // two lines across the 13-pixel bar
    }
  }
}

TEST(TVuMeterPaint, TextIsCombinedByExclusiveOr) {
  TVuMeter meter;
  meter.resize(100, 20);
  meter.SetKind(TVuMeterKind::gkHorizontalBar);
  meter.SetShowPeak(false);
  meter.SetBackColor(QColor(200, 200, 200));
  meter.SetProgress(50);
  meter.SetShowText(true);
  const QImage image = Render(meter);
  const QRgb back = qRgb(200, 200, 200);
  // Text combined by exclusive-or with white turns each 200 channel into 55 (200 XOR 255), and
  // green into its complement.
  const QRgb invBack = qRgb(55, 55, 55), invGreen = qRgb(255, 127, 255);
  QSet<QRgb> seen;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) seen.insert(image.pixel(x, y) | 0xFF000000u);
  // The text crosses the bar's end: it shows inverted on both sides, and never blends.
  EXPECT_EQ(seen, (QSet<QRgb>{kBlack, back, kGreen, invBack, invGreen}));
}

// Counts the paint events a widget receives.
struct PaintCounter : QObject {
  int paints = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++paints;
    // Returning false lets every paint event still reach the meter.
    return false;
  }
};

TEST(TVuMeterPaint, ProgressRepaintsOnlyWhenThePercentageChanges) {
  TVuMeter meter;
  ASSERT_TRUE(meter.SetMaxValue(1000).isEmpty());
  meter.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&meter));
  PaintCounter counter;
  meter.installEventFilter(&counter);
  QApplication::processEvents();
  // Paints from the first expose are cleared so that only paints caused by progress are counted.
  counter.paints = 0;

  // With maximum 1000, 5 is 0 % and 15 is 1 %. Only the change of percentage repaints, while
  // Progress still reports the stored 5.
  meter.SetProgress(5);  // 0 %: stored, not painted
  QApplication::processEvents();
  EXPECT_EQ(meter.Progress(), 5);
  EXPECT_EQ(counter.paints, 0);
  meter.SetProgress(15);  // 1 %
  QApplication::processEvents();
  EXPECT_EQ(counter.paints, 1);
}

TEST(TVuMeterSetters, RangeErrorsAreReturnedAndChangeNothing) {
  TVuMeter meter;
  meter.SetProgress(40);
  // The minimum must stay below the maximum of 100, and the maximum must be at least 1. A failed
  // setter returns its message and leaves min, max and progress as they were.
  EXPECT_EQ(meter.SetMinValue(200), "Value must be between -2147483647 and 99");
  EXPECT_EQ(meter.SetMaxValue(-1), "Value must be between 1 and 2147483647");
  EXPECT_EQ(meter.MinValue(), 0);
  EXPECT_EQ(meter.MaxValue(), 100);
  EXPECT_EQ(meter.Progress(), 40);
}

TEST(TVuMeterAccessibility, EveryInstanceIsANamedReadOnlyLevelIndicator) {
  for (MeterInstance which : AllMeterInstances()) {
    const MeterSetup& s = MeterSetupOf(which);
    SCOPED_TRACE(std::string(s.name));
    TVuMeter meter;
    ConfigureMeter(meter, which);
    // Progress is set to maxValue - 1, so the current and maximum values read back as different
    // numbers.
    meter.SetProgress(s.maxValue - 1);
    EXPECT_EQ(meter.objectName().toStdString(), s.name);
    EXPECT_EQ(meter.size(), QSize(s.width, s.height));

    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&meter);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::ProgressBar);
    EXPECT_EQ(a->text(QAccessible::Name).toStdString(), s.name);
    EXPECT_TRUE(a->state().readOnly);
    QAccessibleValueInterface* v = a->valueInterface();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->currentValue().toInt(), s.maxValue - 1);
    EXPECT_EQ(v->maximumValue().toInt(), s.maxValue);
    // Writing a value through accessibility leaves the progress unchanged.
    v->setCurrentValue(0);  // read-only: the unit's report decides
    EXPECT_EQ(meter.Progress(), s.maxValue - 1);
  }
}

}  // namespace
}  // namespace korvan::test
