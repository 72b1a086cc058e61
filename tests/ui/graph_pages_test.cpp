// The X-Over, EQ, Dyn 1 and Display pages: curves against the core's rows pixel for pixel,
// handle placement, drags, the EQ band rules, the crossover link and the Display page's fields.

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <QWindow>
#include <cmath>

#include "core/manual_scheduler.h"
#include "core/map_settings.h"
#include "editor/editor.h"
#include "graphs/overview_rows.h"
#include "graphs/response_curves.h"
#include "graphs/xover_curve.h"
#include "model/control_ids.h"
#include "model/output_configuration.h"
#include "model/scales.h"
#include "ui/graphs/graph_handle.h"
#include "ui/main_window.h"
#include "ui/qt_ui.h"
#include "window/graph_geometry.h"

namespace korvan::test {
namespace {

// The curve checks compare exact RGB values, so only pixels of exactly pure red or pure yellow
// count as curve pixels. The tests draw input A's sources in red and input B's in yellow.
constexpr QRgb kRed = qRgb(255, 0, 0);
constexpr QRgb kYellow = qRgb(255, 255, 0);

// One curve as the core computes it: its rows, colour and pen width.
struct Curve {
  // One row per graph column, as the core computes it. A row outside 0..kGraphHeight marks a
  // column where the curve is off the chart.
  ColumnRows rows;
  QRgb colour;
  // Pen width in logical pixels. The tests give the selected output's curve width 2.
  int width = 1;
};

// The rows a curve's pixels may take in column x: between its neighbours' rows.
bool OnSpan(const Curve& c, int x, int y) {
  // For example, with width 1 and rows 10, 12, 20 at x-1, x, x+1, rows 10..20 are accepted. With
  // width 2 the neighbours from x-2 to x+2 count, and the range widens by one row at each end.
  int lo = c.rows[x], hi = c.rows[x];
  // A wider pen reaches further sideways on steep segments.
  for (int n = x - c.width; n <= x + c.width; ++n) {
    // Columns past either edge are skipped, so the edge columns compare against fewer neighbours.
    if (n < 0 || n >= kGraphColumns) continue;
    lo = std::min(lo, c.rows[n]);
    hi = std::max(hi, c.rows[n]);
  }
  return y >= lo - (c.width - 1) && y <= hi + (c.width - 1);
}

// Column by column: each curve's own row is painted in its colour (unless a later curve or a
// label lies on it), and every pixel of a curve colour lies on the span of a curve of that colour.
// A picture of a zoomed window (device pixel ratio d) is checked on the rows scaled: logical pixel
// (x, y) is the block of device pixels from (x, y) * d to (x + 1, y + 1) * d.
void ExpectCurves(const QImage& image, const std::vector<Curve>& curves,
                  const std::vector<QRect>& labels) {
  // The grab is checked against the logical graph size times the ratio. Without that match, the
  // logical-to-device mapping below would read the wrong pixels, so the ASSERT ends the check
  // early.
  const qreal d = image.devicePixelRatio();
  ASSERT_EQ(image.width(), qRound(kGraphWidth * d));
  ASSERT_EQ(image.height(), qRound(kGraphHeight * d));
  // Label rectangles are in logical pixels. Pixels under a label are exempt from both passes.
  auto underLabel = [&](int x, int y) {
    for (const QRect& r : labels)
      if (r.contains(x, y)) return true;
    return false;
  };
  // Scans the device pixels that make up logical pixel (x, y): the start is floored, the end is
  // ceiled and capped at the image size. With d = 1.5 and x = 3, this covers device columns 4 and
  // 5.
  auto inBlock = [&](int x, int y, QRgb colour) {
    const int x1 = std::min(image.width(), static_cast<int>(std::ceil((x + 1) * d)));
    const int y1 = std::min(image.height(), static_cast<int>(std::ceil((y + 1) * d)));
    for (int Y = static_cast<int>(std::floor(y * d)); Y < y1; ++Y)
      for (int X = static_cast<int>(std::floor(x * d)); X < x1; ++X)
        if (image.pixel(X, Y) == colour) return true;
    return false;
  };
  // Checking stops after five failures so that one bad curve doesn't flood the output.
  int wrong = 0;
  for (int x = 0; x < kGraphColumns && wrong < 5; ++x) {
    for (size_t i = 0; i < curves.size(); ++i) {
      const int y = curves[i].rows[x];
      if (y < 0 || y >= kGraphHeight || underLabel(x, y)) continue;
      if (inBlock(x, y, curves[i].colour)) continue;
      // A missing pixel counts as covered only by a curve that comes later in the list, which is
      // drawn on top, and only where that curve's colour is present and the point lies on its
      // span.
      bool covered = false;
      for (size_t j = i + 1; j < curves.size(); ++j)
        covered = covered || (inBlock(x, y, curves[j].colour) && OnSpan(curves[j], x, y));
      if (!covered) {
        // Failure detail: the rows actually painted in this curve's colour in this column, and the
        // core's rows for two columns on each side.
        std::string rows;
        for (int r = 0; r < kGraphHeight; ++r)
          if (inBlock(x, r, curves[i].colour)) rows += " " + std::to_string(r);
        std::string near;
        for (int n = std::max(0, x - 2); n <= std::min(kGraphColumns - 1, x + 2); ++n)
          near += " " + std::to_string(curves[i].rows[n]);
        ADD_FAILURE() << "curve " << i << " column " << x << " row " << y
                      << " not drawn; drawn:" << rows << " core:" << near;
        ++wrong;
      }
    }
  }
  // Second pass over every device pixel, mapped back to logical coordinates by dividing by the
  // ratio. A pixel in a curve colour must lie on the span of some curve of that colour; other
  // colours, such as the grid and background, are ignored.
  for (int Y = 0; Y < image.height() && wrong < 5; ++Y) {
    for (int X = 0; X < image.width(); ++X) {
      const int x = static_cast<int>(X / d), y = static_cast<int>(Y / d);
      if (x >= kGraphColumns || y >= kGraphHeight) continue;
      const QRgb pixel = image.pixel(X, Y);
      if (underLabel(x, y)) continue;
      bool curveColour = false, onCurve = false;
      for (const Curve& c : curves) {
        if (c.colour != pixel) continue;
        curveColour = true;
        onCurve = onCurve || OnSpan(c, x, y);
      }
      if (curveColour && !onCurve) {
        ADD_FAILURE() << "stray pixel at column " << x << " row " << y << " (device " << X << ", "
                      << Y << ")";
        ++wrong;
      }
    }
  }
}

class GraphPagesTest : public ::testing::Test {
 protected:
  // Message boxes are recorded and answered Ok. The window is shown and made active because
  // several tests depend on focus and on events delivered through the real window.
  void SetUp() override {
    ui.boxAnswer = [this](const std::string& text) -> std::optional<MsgResult> {
      boxes.push_back(text);
      return MsgResult::Ok;
    };
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    Drain();
  }
  // Moving the manual clock 200 ms runs the editor's timer-driven work, and processEvents then
  // delivers the Qt updates it queued.
  void Drain() {
    clock.Advance(200);
    QApplication::processEvents();
  }
  template <typename W = QWidget>
  W* Find(const char* name) {
    W* w = window.findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  GraphHandle* HandleNamed(const std::string& name) { return Find<GraphHandle>(name.c_str()); }
  // selectAll makes the typed text replace the field's content, and Return commits it before Drain
  // lets the result show.
  void Type(QLineEdit* box, const QString& text) {
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
    Drain();
  }
  void Click(const char* spin, bool up, int times = 1) {
    // The spin widget's arrows are child tool buttons named "Up" and "Down". Repeated clicks get
    // no Drain in between.
    auto* button = Find<QWidget>(spin)->findChild<QToolButton*>(up ? "Up" : "Down");
    for (int i = 0; i < times; ++i) QTest::mouseClick(button, Qt::LeftButton);
  }
  MCtrl& C(int modix, int mcix) { return editor.model().Ctrl(modix, mcix); }
  // A change from outside the page (a file, another page): notified in full.
  void Set(int modix, int mcix, int v) { editor.model().SetValue(C(modix, mcix), v, NOTIFY_FULL); }
  // The mode is written to module 0, then ApplyOutputConfiguration rewrites the outputs for it. In
  // these tests mode 0 is "Mono" and mode 1 is "LMH LMH".
  void Configure(int mode) {
    editor.model().SetValue(C(0, mc::OpMode), mode, NOTIFY_FULL);
    ApplyOutputConfiguration(editor.model());
    Drain();
  }
  // Drags a handle with the left button: press on it, moves to page points, release.
  void Drag(QWidget* handle, std::initializer_list<QPoint> pagePoints, bool release = true) {
    QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(5, 5));
    // handle->pos() is read again for each point, because the handle moves during the drag and
    // each page point has to be turned into coordinates local to the handle where it stands now.
    for (QPoint p : pagePoints) QTest::mouseMove(handle, p - handle->pos());
    if (release) QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(5, 5));
  }
  // The grab carries the screen's device pixel ratio, and ExpectCurves scales for it.
  QImage Grab(const char* graph) { return Find<QWidget>(graph)->grab().toImage(); }
  // Three bands of a channel, reaching the clamp at both ends.
  void SetEqBands(int modix) {
    const struct {
      int freq, q, gain, kind, slope;
    } bands[] = {{60, 20, 240, 0, 1}, {180, 30, 60, 1, 0}, {280, 12, 300, 2, 0}};
    for (int b = 0; b < 3; ++b) {
      Set(modix, mc::EqFreq(b), bands[b].freq);
      Set(modix, mc::EqQ(b), bands[b].q);
      Set(modix, mc::EqGain(b), bands[b].gain);
      Set(modix, mc::EqKind(b), bands[b].kind);
      Set(modix, mc::EqSlope(b), bands[b].slope);
    }
    // EqBandsShown counts the bands after the first: 2 shows all three bands, and 0 shows one
    // band.
    Set(modix, mc::EqBandsShown, 2);
  }

  ManualScheduler clock;
  QtUi ui;
  MapSettings settings;
  Editor editor{ui, clock};
  MainWindow window{editor, ui, settings};
  std::vector<std::string> boxes;
};

TEST_F(GraphPagesTest, EqAndDynamicCurvesLieOnTheCoreRows) {
  SetEqBands(1);
  Set(1, mc::DynEqFreq, 100);
  Set(1, mc::DynEqQ, 10);
  Set(1, mc::DynEqGain, 0);
  Set(1, mc::DynEqKind, 1);
  Drain();
  window.ShowPage(MainWindow::kEq);
  Drain();
  ResponseCurves core;
  Curve eq{{}, kRed};
  // Module 1 is input A, core channel 0. Its band curves become the rows the red EQ curve must
  // match.
  core.EqRows(core.ComputeBandCurves(editor.model(), 0), eq.rows);
  const QImage chart = Grab("ChartEq");
  ExpectCurves(chart, {eq}, {});
  // The grey 0 dB line lies under the curve.
  for (int x = 0; x < kGraphColumns; ++x)
    if (std::abs(eq.rows[x] - 88) > 2) {
      const qreal d = chart.devicePixelRatio();
      EXPECT_EQ(chart.pixel(static_cast<int>(x * d), static_cast<int>(88 * d)), qRgb(128, 128, 128))
          << x;
    }

  window.ShowPage(MainWindow::kDyn1);
  Drain();
  Curve dyn{{}, kRed};
  core.ComputeDynCurve(editor.model(), 0);
  core.DynRows(dyn.rows);
  ExpectCurves(Grab("ChartDyn"), {dyn}, {});

  // Input B's curve is yellow.
  QTest::mouseClick(window.selectButton(1), Qt::LeftButton);
  Set(2, mc::DynEqGain, 250);
  Drain();
  core.ComputeDynCurve(editor.model(), 1);
  Curve b{{}, kYellow};
  core.DynRows(b.rows);
  ExpectCurves(Grab("ChartDyn"), {b}, {});
}

TEST_F(GraphPagesTest, CrossoverGraphAndHandlesFollowTheSelectedOutputsSource) {
  Configure(0);  // "Mono": all six outputs on A
  window.ShowPage(MainWindow::kXOver);
  QTest::mouseClick(window.selectButton(6), Qt::LeftButton);  // output 3
  Drain();
  std::vector<Curve> curves;
  std::vector<QRect> labels;
  for (int o = 0; o < 6; ++o) {
    // The selected output, output 3 at index 2, is drawn with a pen of width 2.
    Curve c{{}, kRed, o == 2 ? 2 : 1};
    ComputeXOverRows(editor.model(), o, c.rows);
    const LabelPos l =
        XOverLabelPos(C(5 + o, mc::HPFreq).value, C(5 + o, mc::LPFreq).value, c.rows);
    labels.emplace_back(l.left, l.top, kLabelSize, kLabelSize);
    curves.push_back(c);
  }
  ExpectCurves(Grab("XOGraph"), curves, labels);
  // Handles ImgX1..ImgX12 come in pairs per output: an odd k is the low-pass handle and an even k
  // the high-pass one. Rows lie 30 px apart from y 9, and only the selected output's pair is
  // opaque.
  for (int k = 0; k < 12; ++k) {
    GraphHandle* h = HandleNamed("ImgX" + std::to_string(k + 1));
    const int o = k / 2;
    EXPECT_FALSE(h->isHidden()) << k;
    EXPECT_EQ(h->y(), 9 + 30 * o) << k;
    EXPECT_EQ(h->x(), XOverHandleLeft(C(5 + o, k % 2 ? mc::LPFreq : mc::HPFreq).value)) << k;
    EXPECT_EQ(h->opaque(), o == 2) << k;
  }

  // "LMH LMH": selecting output 5 shows only outputs 4..6 (on B), in yellow.
  Configure(1);
  window.ShowPage(MainWindow::kXOver);
  // Select button 8 is output 5, on input B, so the graph shows outputs 4..6 only.
  QTest::mouseClick(window.selectButton(8), Qt::LeftButton);
  Drain();
  curves.clear();
  for (int o = 3; o < 6; ++o) {
    Curve c{{}, kYellow, o == 4 ? 2 : 1};
    ComputeXOverRows(editor.model(), o, c.rows);
    curves.push_back(c);
  }
  const QImage image = Grab("XOGraph");
  labels.clear();
  for (int o = 3; o < 6; ++o) {
    const LabelPos l =
        XOverLabelPos(C(5 + o, mc::HPFreq).value, C(5 + o, mc::LPFreq).value, curves[o - 3].rows);
    labels.emplace_back(l.left, l.top, kLabelSize, kLabelSize);
  }
  ExpectCurves(image, curves, labels);
  // Not a single pure red pixel may remain anywhere, so input A's curves are not drawn at all.
  int red = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) red += image.pixel(x, y) == kRed;
  EXPECT_EQ(red, 0);
  // Output 1..3 handles are hidden. Outputs 4..6 sit at y 54, 84 and 114.
  for (int k = 0; k < 12; ++k) {
    GraphHandle* h = HandleNamed("ImgX" + std::to_string(k + 1));
    EXPECT_EQ(h->isHidden(), k < 6) << k;
    if (k >= 6) {
      EXPECT_EQ(h->y(), 54 + 30 * (k / 2 - 3)) << k;
    }
  }
  // ImgX9 (k = 8) is output 5's high-pass handle, the selected output. ImgX7 belongs to output 4.
  EXPECT_TRUE(HandleNamed("ImgX9")->opaque());
  EXPECT_FALSE(HandleNamed("ImgX7")->opaque());
}

TEST_F(GraphPagesTest, OverviewDrawsEveryOutputOnTopOfTheEarlierOnes) {
  Configure(1);
  // With the link off, outputs 1 and 4 can be given different settings: here EQ on for output 1
  // and EQ off for output 4.
  Set(0, mc::OutStereoLink, 0);  // outputs 1 and 4 apart
  Drain();
  SetEqBands(5);  // output 1
  Set(5, mc::EqOn, 1);
  SetEqBands(8);  // output 4, EQ off: crossover only
  Set(8, mc::EqOn, 0);
  Drain();
  window.ShowPage(MainWindow::kDisplay);
  Drain();
  ResponseCurves curves;
  std::array<ColumnRows, 6> rows{};
  ComputeOverview(editor.model(), curves, rows);
  std::vector<Curve> drawn;
  std::vector<QRect> labels;
  for (int o = 0; o < 6; ++o) {
    // Outputs 1..3 are drawn in red and 4..6 in yellow, in order, so each later curve may cover
    // the earlier ones.
    drawn.push_back({rows[o], o < 3 ? kRed : kYellow, 1});
    const LabelPos l =
        OverviewLabelPos(C(5 + o, mc::HPFreq).value, C(5 + o, mc::LPFreq).value, rows[o], o);
    labels.emplace_back(l.left, l.top, kLabelSize, kLabelSize);
  }
  ExpectCurves(Grab("ChartDisplay"), drawn, labels);
  // Output 4 has the same crossover as output 1 and EQ off: its curve is the plain crossover.
  ColumnRows plain;
  ComputeXOverRows(editor.model(), 3, plain);
  EXPECT_EQ(rows[3], plain);
  EXPECT_NE(rows[0], plain);
}

TEST_F(GraphPagesTest, CrossoverHandlesDragHorizontallyOnly) {
  Configure(0);
  window.ShowPage(MainWindow::kXOver);
  QTest::mouseClick(window.selectButton(4), Qt::LeftButton);  // output 1
  Drain();
  // Pressing output 2's low-pass handle selects output 2.
  GraphHandle* lp2 = HandleNamed("ImgX4");
  // ImgX4 (k = 3) is output 2's low-pass handle. Pressing it selects output index 1, moves the
  // checked select button to 5, and makes only that output's handles opaque.
  QTest::mousePress(lp2, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(window.context().selectedOutput, 1);
  EXPECT_TRUE(window.selectButton(5)->isChecked());
  EXPECT_FALSE(window.selectButton(4)->isChecked());
  EXPECT_TRUE(lp2->opaque());
  EXPECT_FALSE(HandleNamed("ImgX2")->opaque());
  // Page x 339 maps to frequency step 180, shown as 1 kHz.
  QTest::mouseMove(lp2, QPoint(339, lp2->y()) - lp2->pos());
  EXPECT_EQ(C(6, mc::LPFreq).value, 180);
  EXPECT_EQ(Find<QLineEdit>("LPFreqEdit")->text(), QStringLiteral("1 kHz"));
  for (int y : {lp2->y() + 60, -70, 300}) {  // straight up and down: nothing changes
    QTest::mouseMove(lp2, QPoint(339, y) - lp2->pos());
    EXPECT_EQ(C(6, mc::LPFreq).value, 180) << y;
  }
  EXPECT_EQ(lp2->x(), XOverHandleLeft(180));
  // The frequency clamps to step 0 (20 Hz) and step 320 (20 kHz) beyond the paint area's ends, and
  // the handle stops at the matching edge.
  QTest::mouseMove(lp2, QPoint(-300, 0) - lp2->pos());  // left of the paint area: 20 Hz
  EXPECT_EQ(C(6, mc::LPFreq).value, 0);
  EXPECT_EQ(Find<QLineEdit>("LPFreqEdit")->text(), QStringLiteral("20 Hz"));
  EXPECT_EQ(lp2->x(), XOverHandleLeft(0));
  // This offset is local to the handle and lands at page x 600.
  QTest::mouseMove(lp2, QPoint(600 - lp2->x(), 40));  // right of it: 20 kHz
  EXPECT_EQ(C(6, mc::LPFreq).value, 320);
  EXPECT_EQ(Find<QLineEdit>("LPFreqEdit")->text(), QStringLiteral("20 kHz"));
  QTest::mouseMove(lp2, QPoint(339, 20) - lp2->pos());
  EXPECT_EQ(C(6, mc::LPFreq).value, 180);
  QTest::mouseRelease(lp2, Qt::LeftButton, {}, QPoint(5, 5));
  // After release, a move without a button held changes nothing.
  QTest::mouseMove(lp2, QPoint(-300, 0));  // no button: no drag
  EXPECT_EQ(C(6, mc::LPFreq).value, 180);
  // The right button drags nothing.
  QTest::mousePress(lp2, Qt::RightButton, {}, QPoint(5, 5));
  QTest::mouseMove(lp2, QPoint(-300, 0));
  QTest::mouseRelease(lp2, Qt::RightButton, {}, QPoint(5, 5));
  EXPECT_EQ(C(6, mc::LPFreq).value, 180);
}

TEST_F(GraphPagesTest, LinkedCrossoverMovesTheNeighboursEdgeAndItsHandle) {
  // Mode 0 leaves the crossover link ticked.
  Configure(0);  // the link is on after a configuration change
  ASSERT_TRUE(Find<QCheckBox>("cbXOLink")->isChecked());
  window.ShowPage(MainWindow::kXOver);
  QTest::mouseClick(window.selectButton(6), Qt::LeftButton);  // output 3
  Drain();
  const int lp3 = C(7, mc::LPFreq).value, hp4 = C(8, mc::HPFreq).value,
            hp2 = C(6, mc::HPFreq).value;
  // Ten up-clicks on output 3's low-pass move output 4's high-pass by the same 10 steps, and its
  // handle ImgX7 moves with it. Output 2's high-pass stays where it was.
  Click("LPFreqSpin", true, 10);
  Drain();
  EXPECT_EQ(C(7, mc::LPFreq).value, lp3 + 10);
  EXPECT_EQ(C(8, mc::HPFreq).value, hp4 + 10);
  EXPECT_EQ(C(6, mc::HPFreq).value, hp2);
  EXPECT_EQ(HandleNamed("ImgX7")->x(), XOverHandleLeft(hp4 + 10));

  // Unticked, the neighbour stays.
  QTest::mouseClick(Find<QCheckBox>("cbXOLink"), Qt::LeftButton, {}, QPoint(8, 9));
  Drain();
  EXPECT_EQ(editor.model().SetupValue(mc::XOverLink), 0);
  // Unlinked, four down-clicks leave output 3 at +6 while output 4 keeps +10.
  Click("LPFreqSpin", false, 4);
  Drain();
  EXPECT_EQ(C(7, mc::LPFreq).value, lp3 + 6);
  EXPECT_EQ(C(8, mc::HPFreq).value, hp4 + 10);
}

TEST_F(GraphPagesTest, CrossoverFieldsTypesAndChangesFromOutside) {
  window.ShowPage(MainWindow::kXOver);
  QTest::mouseClick(window.selectButton(4), Qt::LeftButton);
  Drain();
  auto* hp = Find<QLineEdit>("HPFreqEdit");
  // "1 kHz" parses to step 180 and "19700 Hz" to step 319.
  Type(hp, QStringLiteral("1 kHz"));
  EXPECT_EQ(C(5, mc::HPFreq).value, 180);
  EXPECT_EQ(hp->text(), QStringLiteral("1 kHz"));
  Type(hp, QStringLiteral("19700 Hz"));
  EXPECT_EQ(C(5, mc::HPFreq).value, 319);
  Type(hp, QStringLiteral("2 khz"));  // not a number: kept as typed
  EXPECT_EQ(C(5, mc::HPFreq).value, 319);
  EXPECT_EQ(hp->text(), QStringLiteral("2 khz"));

  // A change from the unit moves the field and the handle; entering and leaving sends nothing.
  ASSERT_TRUE(editor.model().ApplyReceivedEntry(5, mc::HPFreq, 100));
  Drain();
  // The field shows the received value as FrequencyScale formats it with the window's number
  // settings.
  EXPECT_EQ(hp->text().toStdString(), FrequencyScale::Format(100, window.context().number));
  EXPECT_EQ(HandleNamed("ImgX1")->x(), XOverHandleLeft(100));
  // After the flag is cleared, moving the focus into and out of the field must not set it again,
  // so leaving a field commits nothing.
  editor.model().EditedFlag = false;
  hp->setFocus();
  Find<QLineEdit>("LPFreqEdit")->setFocus();
  Drain();
  EXPECT_FALSE(editor.model().EditedFlag);

  // Filter types and band name follow their parameters; names without a text show nothing.
  auto* lpType = Find<QComboBox>("LPType");
  // Index 7 is stored as the type value 7. The shown text keeps its trailing space.
  lpType->setCurrentIndex(7);
  EXPECT_EQ(C(5, mc::LPType).value, 7);
  EXPECT_EQ(lpType->currentText(), QStringLiteral("Bes 24 "));
  // A received band name index 23 leaves the combo with no item selected (index -1).
  ASSERT_TRUE(editor.model().ApplyReceivedEntry(5, mc::BandName, 23));
  Drain();
  EXPECT_EQ(Find<QComboBox>("BandName")->currentIndex(), -1);
  // Two hundred down-clicks from 319 stop at step 0.
  Click("HPFreqSpin", false, 200);
  EXPECT_EQ(C(5, mc::HPFreq).value, 0);
}

TEST_F(GraphPagesTest, EqHandleDragWritesFrequencyAndGainAndHidesWhileDragging) {
  window.ShowPage(MainWindow::kEq);
  Drain();
  Set(1, mc::EqGain(0), 200);
  Set(1, mc::EqGain(1), 120);
  Set(1, mc::EqBandsShown, 1);
  Drain();
  GraphHandle* band2 = HandleNamed("ImgBand2");
  ASSERT_FALSE(band2->isHidden());
  EXPECT_FALSE(band2->opaque());
  // Pressing the second band selects band index 1 and makes its handle opaque. The handle is not
  // drawn while the drag lasts.
  QTest::mousePress(band2, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(C(1, mc::EqSelectedBand).value, 1);
  EXPECT_TRUE(band2->opaque());
  EXPECT_FALSE(band2->drawn());
  // In gain, 30 rows below row 94 is step 100 (-5 dB), and 30 rows above it is 200 (+5 dB), so 150
  // is 0 dB with 10 steps per dB and 6 rows per dB.
  QTest::mouseMove(band2, QPoint(339, 94 + 30) - band2->pos());
  EXPECT_EQ(C(1, mc::EqFreq(1)).value, 180);
  EXPECT_EQ(C(1, mc::EqGain(1)).value, 100);
  EXPECT_EQ(Find<QLineEdit>("EqGain")->text(), QStringLiteral("-5 dB"));
  EXPECT_EQ(Find<QLineEdit>("EqFreq")->text(), QStringLiteral("1 kHz"));
  EXPECT_EQ(band2->pos(), QPoint(EqHandlePos(180, 100).left, EqHandlePos(180, 100).top));
  // Past the top-left, both values clamp: 20 Hz (0) and +15 dB (300). Past the bottom-right they
  // clamp to 20 kHz (320) and -15 dB (0).
  QTest::mouseMove(band2, QPoint(-100, -100) - band2->pos());  // above and left: 20 Hz, +15 dB
  EXPECT_EQ(C(1, mc::EqFreq(1)).value, 0);
  EXPECT_EQ(C(1, mc::EqGain(1)).value, 300);
  QTest::mouseMove(band2, QPoint(700, 400) - band2->pos());
  EXPECT_EQ(C(1, mc::EqFreq(1)).value, 320);
  EXPECT_EQ(C(1, mc::EqGain(1)).value, 0);
  // On release the handle is drawn again at the position of the clamped values.
  QTest::mouseRelease(band2, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_TRUE(band2->drawn());
  EXPECT_EQ(band2->pos(), QPoint(EqHandlePos(320, 0).left, EqHandlePos(320, 0).top));
}

// A handle drag is one undo step however many values it passes through, named as the Edit menu
// shows it; so is deleting a band.
TEST_F(GraphPagesTest, HandleDragsAndBandDeletionAreOneUndoStepEach) {
  window.ShowPage(MainWindow::kEq);
  Set(1, mc::EqGain(1), 120);
  Set(1, mc::EqBandsShown, 1);
  Drain();
  EditHistory& history = editor.history();
  // Settle closes earlier steps, and the full parameter image is kept so that each undo can be
  // checked to restore everything, not just one control.
  history.Settle();
  const ParameterImage start = editor.presets().Image();
  const size_t steps = history.UndoCount();
  // Three moves through different values still add a single step.
  Drag(HandleNamed("ImgBand2"), {QPoint(339, 124), QPoint(200, 80), QPoint(100, 60)});
  Drain();
  EXPECT_EQ(history.UndoCount(), steps + 1);
  EXPECT_EQ(editor.UndoCaption(), "Undo Input A EQ band 2");
  ASSERT_TRUE(editor.Undo());
  Drain();
  EXPECT_EQ(editor.presets().Image(), start);

  // Deleting the band is one step, and undoing it brings back both the band count and the band's
  // values.
  Find<QAction>("DeleteBand")->trigger();
  Drain();
  EXPECT_EQ(C(1, mc::EqBandsShown).value, 0);
  EXPECT_EQ(editor.UndoCaption().rfind("Undo Delete Input A EQ band ", 0), 0u)
      << editor.UndoCaption();
  ASSERT_TRUE(editor.Undo());
  Drain();
  EXPECT_EQ(editor.presets().Image(), start);

  window.ShowPage(MainWindow::kXOver);
  QTest::mouseClick(window.selectButton(4), Qt::LeftButton);  // output 1
  Drain();
  history.Settle();
  const int lp = C(5, mc::LPFreq).value;
  const size_t before = history.UndoCount();
  // ImgX2 is output 1's low-pass handle. The drag moves it through three values and still adds one
  // step.
  Drag(HandleNamed("ImgX2"), {QPoint(300, 50), QPoint(320, 50), QPoint(280, 50)});
  Drain();
  EXPECT_NE(C(5, mc::LPFreq).value, lp);
  EXPECT_EQ(history.UndoCount(), before + 1);
  EXPECT_EQ(editor.UndoCaption(), "Undo Output 1 low-pass frequency");
  ASSERT_TRUE(editor.Undo());
  EXPECT_EQ(C(5, mc::LPFreq).value, lp);
}

TEST_F(GraphPagesTest, DynamicEqHandleAndFieldsFollowTheShownChannel) {
  window.ShowPage(MainWindow::kDyn1);
  // Select button 5 is output 2, module 6.
  QTest::mouseClick(window.selectButton(5), Qt::LeftButton);  // output 2
  Drain();
  GraphHandle* handle = HandleNamed("ImgDyn1");
  QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_FALSE(handle->drawn());
  // Row 64 gives gain step 200 (+5 dB), and x 339 gives step 180. Only output 2's control is
  // written, so input A's gain stays at 150.
  QTest::mouseMove(handle, QPoint(339, 94 - 30) - handle->pos());
  QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_TRUE(handle->drawn());
  EXPECT_EQ(C(6, mc::DynEqFreq).value, 180);
  EXPECT_EQ(C(6, mc::DynEqGain).value, 200);
  EXPECT_EQ(C(1, mc::DynEqGain).value, 150);
  EXPECT_EQ(Find<QLineEdit>("DynGain")->text(), QStringLiteral("5 dB"));
  EXPECT_EQ(handle->pos(), QPoint(EqHandlePos(180, 200).left, EqHandlePos(180, 200).top));

  // A kind received from the unit switches the fields and writes nothing back.
  editor.model().EditedFlag = false;
  // Kind 2 on the dynamic EQ swaps the Q field for the slope combo and renames the label, without
  // marking the set edited.
  ASSERT_TRUE(editor.model().ApplyReceivedEntry(6, mc::DynEqKind, 2));
  Drain();
  EXPECT_EQ(Find<QComboBox>("DynKind")->currentText(), QStringLiteral("High Shelving"));
  EXPECT_TRUE(Find<QLineEdit>("DynQ")->isHidden());
  EXPECT_FALSE(Find<QComboBox>("DynEqdB")->isHidden());
  EXPECT_EQ(Find<QLabel>("lblDynQdB")->text(), QStringLiteral("Slope"));
  EXPECT_FALSE(editor.model().EditedFlag);
  // Three up-clicks add three steps to the 200 set by the drag.
  Click("DynGainSpin", true, 3);
  EXPECT_EQ(C(6, mc::DynEqGain).value, 203);
  Type(Find<QLineEdit>("DynFreq"), QStringLiteral("loud"));  // kept as typed, nothing written
  EXPECT_EQ(C(6, mc::DynEqFreq).value, 180);
  EXPECT_EQ(Find<QLineEdit>("DynFreq")->text(), QStringLiteral("loud"));
}

TEST_F(GraphPagesTest, AnUndrawnEqHandleKeepsTheMouseUntilReleased) {
  // Through the window, as the windowing system delivers the mouse.
  window.ShowPage(MainWindow::kEq);
  Drain();
  GraphHandle* band1 = HandleNamed("ImgBand1");
  QWidget* page = band1->parentWidget();
  QWindow* w = window.windowHandle();
  auto at = [&](QPoint p) { return page->mapTo(&window, p); };
  QTest::mousePress(w, Qt::LeftButton, {}, at(band1->pos() + QPoint(5, 5)));
  EXPECT_TRUE(band1->dragging());
  EXPECT_FALSE(band1->drawn());
  QTest::mouseMove(w, at(QPoint(339, 124)));
  EXPECT_EQ(C(1, mc::EqFreq(0)).value, 180);
  EXPECT_EQ(C(1, mc::EqGain(0)).value, 100);
  // The handle keeps the grab while the mouse is over other widgets, and both values clamp to step
  // 0.
  QTest::mouseMove(w, at(QPoint(40, 190)));  // over the fields, far from the handle
  EXPECT_EQ(C(1, mc::EqFreq(0)).value, 0);
  EXPECT_EQ(C(1, mc::EqGain(0)).value, 0);
  QTest::mouseRelease(w, Qt::LeftButton, {}, at(QPoint(40, 190)));
  EXPECT_FALSE(band1->dragging());
  EXPECT_TRUE(band1->drawn());
}

TEST_F(GraphPagesTest, InsertAddsABandOnlyOnTheEqPage) {
  // Band 1 gets a gain of 170 (+2 dB) so that it is not flat.
  Set(1, mc::EqGain(0), 170);
  Drain();
  window.ShowPage(MainWindow::kDisplay);
  // Insert has no effect on the Display page; on the EQ page it adds band 2.
  QTest::keyClick(window.page(MainWindow::kDisplay), Qt::Key_Insert);
  Drain();
  EXPECT_EQ(C(1, mc::EqBandsShown).value, 0);
  window.ShowPage(MainWindow::kEq);
  Drain();
  QTest::keyClick(window.page(MainWindow::kEq), Qt::Key_Insert);
  Drain();
  EXPECT_EQ(C(1, mc::EqBandsShown).value, 1);
  // Band 2 gets a gain of 140 (-1 dB) before Ctrl+Delete removes it.
  Set(1, mc::EqGain(1), 140);
  Drain();
  QTest::keyClick(window.page(MainWindow::kEq), Qt::Key_Delete, Qt::ControlModifier);
  Drain();
  EXPECT_EQ(C(1, mc::EqBandsShown).value, 0);
}

TEST_F(GraphPagesTest, BandsAreAddedDeletedAndRemovedWhenFlat) {
  window.ShowPage(MainWindow::kEq);
  Drain();
  // Actions 0 and 2 of the EQ context menu are Add and Delete. aboutToShow brings their enabled
  // state up to date before each check.
  auto* menu = Find<QMenu>("PopupMenu1");
  QAction* add = menu->actions().value(0);
  QAction* del = menu->actions().value(2);
  ASSERT_TRUE(add && del);
  EXPECT_EQ(add->text(), QStringLiteral("Add band"));
  EXPECT_EQ(add->shortcut(), QKeySequence(Qt::Key_Insert));
  EXPECT_EQ(del->text(), QStringLiteral("Delete band"));
  EXPECT_EQ(del->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Delete));
  Q_EMIT menu->aboutToShow();
  EXPECT_FALSE(add->isEnabled());  // one band, flat
  EXPECT_FALSE(del->isEnabled());
  // A gain of 1 dB on the only band is enough to enable Add.
  Type(Find<QLineEdit>("EqGain"), QStringLiteral("1"));
  Q_EMIT menu->aboutToShow();
  EXPECT_TRUE(add->isEnabled());
  add->trigger();
  Drain();
  EXPECT_EQ(C(1, mc::EqBandsShown).value, 1);
  EXPECT_EQ(C(1, mc::EqSelectedBand).value, 1);
  EXPECT_FALSE(HandleNamed("ImgBand2")->isHidden());
  EXPECT_TRUE(HandleNamed("ImgBand2")->opaque());
  // The band number field is 1-based: selected band index 1 shows as "2".
  EXPECT_EQ(Find<QLineEdit>("EditEqNr")->text(), QStringLiteral("2"));

  // Band 2 given a gain, band 3 added flat: selecting band 1 drops band 3, selecting 3 keeps it.
  Type(Find<QLineEdit>("EqGain"), QStringLiteral("-3"));
  Click("EqNrSpin", true);  // up on the last band adds one
  Drain();
  EXPECT_EQ(C(1, mc::EqBandsShown).value, 2);
  // Leaving band 3 while it is flat drops it: the count returns to 1 and its handle hides.
  Type(Find<QLineEdit>("EditEqNr"), QStringLiteral("1"));
  EXPECT_EQ(C(1, mc::EqBandsShown).value, 1);
  EXPECT_TRUE(HandleNamed("ImgBand3")->isHidden());
  // Neither 10 nor 5 lies within the bands or one past the last, so band 1 stays selected and the
  // field shows "1".
  Type(Find<QLineEdit>("EditEqNr"), QStringLiteral("10"));
  Type(Find<QLineEdit>("EditEqNr"), QStringLiteral("5"));
  EXPECT_EQ(C(1, mc::EqBandsShown).value, 1);
  EXPECT_EQ(C(1, mc::EqSelectedBand).value, 0);
  EXPECT_EQ(Find<QLineEdit>("EditEqNr")->text(), QStringLiteral("1"));
  // Band 3 then gets +4 dB (190), band 4 is added and gets +6 dB (210), and the count ends at 3.
  Type(Find<QLineEdit>("EditEqNr"), QStringLiteral("3"));  // the number after the last: adds
  EXPECT_EQ(C(1, mc::EqBandsShown).value, 2);
  EXPECT_EQ(C(1, mc::EqSelectedBand).value, 2);
  Type(Find<QLineEdit>("EqGain"), QStringLiteral("4"));
  Type(Find<QLineEdit>("EditEqNr"), QStringLiteral("4"));
  Type(Find<QLineEdit>("EqGain"), QStringLiteral("6"));

  // Deleting band 2 of four while selected: 3 and 4 move down, band 1 is selected.
  Type(Find<QLineEdit>("EditEqNr"), QStringLiteral("2"));
  ASSERT_EQ(C(1, mc::EqBandsShown).value, 3);
  Q_EMIT menu->aboutToShow();
  ASSERT_TRUE(del->isEnabled());
  // Bands 3 and 4 shift down into indices 1 and 2 with gains 190 and 210. The freed index 3 reads
  // 150 (0 dB), and band 1 (+1 dB) is selected.
  del->trigger();
  Drain();
  EXPECT_EQ(C(1, mc::EqBandsShown).value, 2);
  EXPECT_EQ(C(1, mc::EqSelectedBand).value, 0);
  EXPECT_EQ(C(1, mc::EqGain(1)).value, 190);
  EXPECT_EQ(C(1, mc::EqGain(2)).value, 210);
  EXPECT_EQ(C(1, mc::EqGain(3)).value, 150);
  // Nine band handles exist; only the three remaining bands show.
  for (int b = 0; b < 9; ++b)
    EXPECT_EQ(HandleNamed("ImgBand" + std::to_string(b + 1))->isHidden(), b >= 3) << b;
  EXPECT_TRUE(HandleNamed("ImgBand1")->opaque());
  EXPECT_EQ(Find<QLineEdit>("EditEqNr")->text(), QStringLiteral("1"));
  EXPECT_EQ(Find<QLineEdit>("EqGain")->text(), QStringLiteral("1 dB"));
}

TEST_F(GraphPagesTest, KindSwitchesBetweenQAndSlopeAndTooManyEqsSwitchesOff) {
  window.ShowPage(MainWindow::kEq);
  Drain();
  auto* kind = Find<QComboBox>("EqKind");
  auto* q = Find<QLineEdit>("EqQ");
  auto* slope = Find<QComboBox>("EqdB");
  EXPECT_EQ(kind->currentText(), QStringLiteral("Parametric"));
  EXPECT_FALSE(q->isHidden());
  EXPECT_TRUE(slope->isHidden());
  // A typed Q of 12 is stored as step 40, which the field shows as 10. Text that is no number
  // leaves both the step and the shown 10 as they were.
  Type(q, QStringLiteral("12"));
  EXPECT_EQ(C(1, mc::EqQ(0)).value, 40);
  EXPECT_EQ(q->text(), QStringLiteral("10"));
  Type(q, QStringLiteral("wide"));
  EXPECT_EQ(C(1, mc::EqQ(0)).value, 40);
  EXPECT_EQ(q->text(), QStringLiteral("10"));
  // Index 0 is a kind that uses a slope: the Q field hides, the slope combo shows, and the stored
  // Q stays 40.
  kind->setCurrentIndex(0);
  EXPECT_EQ(C(1, mc::EqKind(0)).value, 0);
  EXPECT_TRUE(q->isHidden());
  EXPECT_FALSE(slope->isHidden());
  EXPECT_EQ(Find<QLabel>("lblQdB")->text(), QStringLiteral("Slope"));
  EXPECT_EQ(C(1, mc::EqQ(0)).value, 40);
  // From the unit: back to parametric.
  ASSERT_TRUE(editor.model().ApplyReceivedEntry(1, mc::EqKind(0), 1));
  Drain();
  EXPECT_FALSE(q->isHidden());
  EXPECT_EQ(Find<QLabel>("lblQdB")->text(), QStringLiteral("Q"));

  // A limit the EQ cannot meet: the box follows the parameter back off.
  editor.model().EqLimit = 5.0f;
  Type(Find<QLineEdit>("EqGain"), QStringLiteral("3"));
  auto* on = Find<QCheckBox>("cbEqOn");
  if (on->isChecked()) {
    QTest::mouseClick(on, Qt::LeftButton, {}, QPoint(8, 9));
    Drain();
  }
  QTest::mouseClick(on, Qt::LeftButton, {}, QPoint(8, 9));
  Drain();
  Drain();
  EXPECT_FALSE(on->isChecked());
  EXPECT_EQ(C(1, mc::EqOn).value, 0);
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes.back(), "Too many EQ's");
}

TEST_F(GraphPagesTest, DisplayPageShowsThePresetAndCommitsInputNames) {
  PresetStore& presets = editor.presets();
  // The stored preset number is 0-based and shown 1-based, so 4 reads as "5".
  presets.CurrentPreset = {4, kCardBank};
  presets.CurrentPresetLocked = true;
  presets.CurrentPresetName = MakeNameField("BIG ROOM");
  editor.model().EditedFlag = true;
  window.ShowPage(MainWindow::kDisplay);
  EXPECT_EQ(Find<QLabel>("stBank")->text(), QStringLiteral("Card"));
  EXPECT_EQ(Find<QLabel>("stNr")->text(), QStringLiteral("5"));
  EXPECT_FALSE(Find<QLabel>("PLockimg")->isHidden());
  EXPECT_FALSE(window.editedLabel()->isHidden());
  // The edited mark is reparented onto the Display page, and on that page every select button is
  // disabled.
  EXPECT_EQ(window.editedLabel()->parentWidget(), window.page(MainWindow::kDisplay));
  EXPECT_EQ(Find<QLabel>("stPresetName")->text(), QStringLiteral("BIG ROOM"));
  EXPECT_EQ(Find<QLabel>("stCurConfig")->text(), QStringLiteral("LMH LMH"));
  for (int c = 0; c < kChannelCount; ++c) EXPECT_FALSE(window.selectButton(c)->isEnabled()) << c;

  editor.model().EditedFlag = false;
  auto* a = Find<QLineEdit>("EditAname");
  // Names are upper-cased and cut to 8 characters. Committing a name sets the edited flag only
  // when the stored 8 characters change: "Subwoofer" cuts to SUBWOOFE, the name already stored, so
  // nothing is set.
  Type(a, QStringLiteral("bass"));
  EXPECT_EQ(a->text(), QStringLiteral("BASS"));
  EXPECT_EQ(NameText(presets.InputNames[0]), "BASS");
  EXPECT_TRUE(editor.model().EditedFlag);
  Type(a, QStringLiteral("subwoofer 12"));
  EXPECT_EQ(a->text(), QStringLiteral("SUBWOOFE"));
  EXPECT_EQ(a->selectedText(), a->text());  // Enter selects the whole name
  editor.model().EditedFlag = false;
  Type(a, QStringLiteral("Subwoofer"));  // the same first 8 characters: nothing stored
  EXPECT_FALSE(editor.model().EditedFlag);
  // Escape puts back the text the field was entered with.
  auto* b = Find<QLineEdit>("EditBname");
  b->setFocus();
  QTest::keyClicks(b, QStringLiteral("xyz"));
  QTest::keyClick(b, Qt::Key_Escape);
  // Names are stored padded to 8 characters, hence the trim before comparing.
  EXPECT_EQ(b->text().trimmed(), QStringLiteral("INPUT B"));
}

}  // namespace
}  // namespace korvan::test
