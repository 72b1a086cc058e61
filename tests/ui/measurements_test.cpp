// Measurements on the graphs: an import through the Measurements window, the predicted curve
// following a handle drag while the measured curve stays, an input's measurement on its EQ page,
// and the sum on the Display page.

#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <fstream>

#include "core/manual_scheduler.h"
#include "core/map_settings.h"
#include "editor/editor.h"
#include "graphs/graph_rows.h"
#include "model/control_ids.h"
#include "ui/graphs/graph_handle.h"
#include "ui/graphs/measurement_curves.h"
#include "ui/graphs/response_graphs.h"
#include "ui/main_window.h"
#include "ui/measurements_window.h"
#include "ui/qt_ui.h"
#include "window/graph_geometry.h"

namespace korvan::test {
namespace {

class MeasurementsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui.boxAnswer = [](const std::string&) -> std::optional<MsgResult> { return MsgResult::Ok; };
    const char* tmp = std::getenv("KORVAN_TEST_TMP");
    folder =
        QDir(tmp ? tmp : QDir::tempPath())
            .filePath(QStringLiteral("measurements-%1").arg(QCoreApplication::applicationPid()))
            .toStdString();
    QDir(QString::fromStdString(folder)).removeRecursively();
    std::vector<std::string> errors;
    MeasurementBook::Instance().Open(folder, errors);
    measurements = window.findChild<MeasurementsWindow*>(QStringLiteral("MeasurementsWindow"));
    ASSERT_NE(measurements, nullptr);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    Drain();
  }
  void TearDown() override { QDir(QString::fromStdString(folder)).removeRecursively(); }
  void Drain() {
    clock.Advance(200);
    QApplication::processEvents();
  }
  // A flat 90 dB at 0 degrees from 20 Hz to 20 kHz, as a measurement program exports it.
  QString WriteFlat(const char* name) {
    const std::string path = folder + "-" + name;
    std::ofstream f(path);
    f << "* Measurement data measured by REW V5.20\n* Freq(Hz) SPL(dB) Phase(degrees)\n";
    for (double hz = 20; hz <= 20000; hz *= 1.25) f << hz << ' ' << 90.0 << " 0\n";
    f << "20000 90 0\n";
    return QString::fromStdString(path);
  }
  // Starts an import and waits for its result: whether the list of kept measurements grew.
  bool ImportAndWait(const QString& path, int output) {
    const size_t before = MeasurementBook::Instance().Entries().size();
    if (!measurements->Import(path, output)) return false;
    EXPECT_TRUE(measurements->Busy());
    [&] { QTRY_VERIFY_WITH_TIMEOUT(!measurements->Busy(), 20000); }();
    return MeasurementBook::Instance().Entries().size() > before;
  }
  template <typename W = QWidget>
  W* Find(const char* name) {
    W* w = window.findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }

  ManualScheduler clock;
  QtUi ui;
  MapSettings settings;
  Editor editor{ui, clock};
  MainWindow window{editor, ui, settings};
  MeasurementsWindow* measurements = nullptr;
  std::string folder;
};

TEST_F(MeasurementsTest, ImportKeepsAMeasurementAndRefusesOtherFilesWithASentence) {
  measurements->Open();
  auto* list = Find<QTreeWidget>("MeasurementList");
  ASSERT_TRUE(ImportAndWait(WriteFlat("low.txt"), 1));
  ASSERT_EQ(list->topLevelItemCount(), 1);
  EXPECT_EQ(list->topLevelItem(0)->text(1), QStringLiteral("2"));
  EXPECT_EQ(list->topLevelItem(0)->checkState(3), Qt::Checked);

  const std::string bad = folder + "-bad.txt";
  std::ofstream(bad) << "100 90 0\n50 91 0\n";
  EXPECT_FALSE(ImportAndWait(QString::fromStdString(bad), 0));
  EXPECT_EQ(list->topLevelItemCount(), 1);
  EXPECT_TRUE(measurements->status()->text().contains(QStringLiteral("does not rise above")))
      << measurements->status()->text().toStdString();

  // Kept: a new book over the same folder reads it back, hidden once unchecked.
  list->topLevelItem(0)->setCheckState(3, Qt::Unchecked);
  std::vector<std::string> errors;
  MeasurementBook::Instance().Open(folder, errors);
  ASSERT_EQ(MeasurementBook::Instance().Entries().size(), 1u);
  EXPECT_FALSE(MeasurementBook::Instance().Entries()[0].stored.shown);
  EXPECT_EQ(MeasurementBook::Instance().ShownFor(1), nullptr);
  list->setCurrentItem(list->topLevelItem(0));
  QTest::mouseClick(Find<QWidget>("MeasurementRemove"), Qt::LeftButton);
  EXPECT_EQ(list->topLevelItemCount(), 0);
  EXPECT_TRUE(QDir(QString::fromStdString(folder)).entryList(QDir::Files).isEmpty());
}

TEST_F(MeasurementsTest, ALargeFileIsReadWhileTheWindowKeepsRunning) {
  measurements->Open();
  const std::string path = folder + "-large.txt";
  {
    std::ofstream f(path);
    f.precision(10);
    f << "* Freq(Hz) SPL(dB) Phase(degrees)\n";
    for (int i = 0; i < 500000; ++i) f << 10.0 + i * 0.04 << " 85.5 -12.25\n";
  }
  auto* button = Find<QPushButton>("MeasurementImport");
  // The processing when the file is picked is the baseline, whatever changes while it is read.
  MCtrl& hp = editor.model().Ctrl(kFirstOutputModix + 2, mc::HPFreq);
  const BaselineValues atPick = CaptureBaseline(editor.model(), 2);
  int ticks = 0;  // the event loop's turns while the file is being read
  QTimer tick;
  QObject::connect(&tick, &QTimer::timeout, [&] { ticks += measurements->Busy(); });
  tick.start(0);
  ASSERT_TRUE(measurements->Import(QString::fromStdString(path), 2));
  EXPECT_FALSE(button->isEnabled());
  EXPECT_EQ(measurements->status()->text(),
            QStringLiteral("Reading %1\u2026").arg(QString::fromStdString(path).section('/', -1)));
  // A second import is refused, not queued behind the first.
  EXPECT_FALSE(measurements->Import(WriteFlat("second.txt"), 0));
  editor.model().SetValue(hp, hp.value + 10, NOTIFY_FULL);
  ASSERT_NE(CaptureBaseline(editor.model(), 2), atPick);
  QTRY_VERIFY_WITH_TIMEOUT(!measurements->Busy(), 20000);
  tick.stop();
  EXPECT_GT(ticks, 0);
  EXPECT_TRUE(button->isEnabled());
  ASSERT_EQ(MeasurementBook::Instance().Entries().size(), 1u)
      << measurements->status()->text().toStdString();
  const StoredMeasurement& kept = MeasurementBook::Instance().Entries()[0].stored;
  EXPECT_EQ(kept.output, 2);
  EXPECT_EQ(kept.data.freq.size(), 500000u);
  EXPECT_EQ(kept.baseline, atPick);
  EXPECT_TRUE(measurements->status()->text().endsWith(QStringLiteral("imported for output 3.")));
  std::remove(path.c_str());
}

TEST_F(MeasurementsTest, PredictedCurveFollowsAHandleDragAndTheMeasuredCurveStays) {
  window.ShowPage(MainWindow::kXOver);
  QTest::mouseClick(window.selectButton(4), Qt::LeftButton);  // output 1
  Drain();
  ASSERT_TRUE(ImportAndWait(WriteFlat("mid.txt"), 0));
  MeasurementBook::Instance().SetShowSum(false);
  auto* graph = Find<XOverGraph>("XOGraph");
  const QRgb face = graph->palette().color(QPalette::Button).rgb();
  QImage before = graph->grab().toImage();
  const MeasurementRows rows = graph->measurementRows();
  ASSERT_TRUE(rows.measured && rows.predicted);
  // Measured with the processing as it is: the prediction is the measurement, at 0 dB.
  EXPECT_EQ(*rows.measured, *rows.predicted);
  EXPECT_EQ((*rows.predicted)[100], kZeroDbRow);
  EXPECT_NE(before.pixel(100, kZeroDbRow), face);

  // Output 1's high-pass from 1 kHz up: the prediction drops below it.
  auto* hp = Find<GraphHandle>("ImgX1");
  QTest::mousePress(hp, Qt::LeftButton, {}, QPoint(5, 5));
  QTest::mouseMove(hp, QPoint(375, hp->y()) - hp->pos());
  Drain();
  QImage after = graph->grab().toImage();
  const MeasurementRows moved = graph->measurementRows();
  QTest::mouseRelease(hp, Qt::LeftButton, {}, QPoint(5, 5));
  ASSERT_TRUE(moved.predicted);
  EXPECT_EQ(*moved.measured, *rows.measured);
  // Output 1's label box covers what lies behind it.
  const MCtrl& hpStep = editor.model().Ctrl(kFirstOutputModix, mc::HPFreq);
  const MCtrl& lpStep = editor.model().Ctrl(kFirstOutputModix, mc::LPFreq);
  const LabelPos label = XOverLabelPos(hpStep.value, lpStep.value, graph->rows(0));
  int checked = 0;
  for (int x = 150; x < 330; ++x) {
    const int row = (*moved.predicted)[x];
    if (row < kZeroDbRow + 6 || row > 170) continue;
    if (x >= label.left && x < label.left + kLabelSize) continue;
    ++checked;
    EXPECT_NE(after.pixel(x, row), face) << x;
    EXPECT_EQ(before.pixel(x, row), face) << x;
    // The measured curve, lighter, is still where it was.
    EXPECT_NE(after.pixel(x, kZeroDbRow), face) << x;
    EXPECT_NE(after.pixel(x, kZeroDbRow), after.pixel(x, row)) << x;
  }
  EXPECT_GT(checked, 5);
}

TEST_F(MeasurementsTest, AnInputsMeasurementIsDrawnOnTheEqPageOfThatInput) {
  MCtrl& mute = editor.model().Ctrl(kFirstInputModix, mc::Mute);
  MCtrl& gain = editor.model().Ctrl(kFirstInputModix, mc::Level);
  editor.model().SetValue(mute, 0, NOTIFY_FULL);
  editor.model().SetValue(gain, mc::kZeroDbGain, NOTIFY_FULL);
  measurements->Open();
  ASSERT_TRUE(ImportAndWait(WriteFlat("system.txt"), kCurveOutputs));  // input A
  auto* list = Find<QTreeWidget>("MeasurementList");
  ASSERT_EQ(list->topLevelItemCount(), 1);
  EXPECT_EQ(list->topLevelItem(0)->text(1), QStringLiteral("Input A"));
  EXPECT_TRUE(measurements->status()->text().endsWith(QStringLiteral("imported for Input A.")));

  window.ShowPage(MainWindow::kEq);
  QTest::mouseClick(window.selectButton(0), Qt::LeftButton);
  Drain();
  auto* graph = Find<EqGraph>("ChartEq");
  graph->grab();
  const MeasurementRows rows = graph->measurementRows();
  ASSERT_TRUE(rows.measured && rows.predicted);
  EXPECT_EQ((*rows.predicted)[200], kZeroDbRow);
  // The input's gain 6 dB down: the prediction follows, the measurement stays.
  editor.model().SetValue(gain, mc::kZeroDbGain - 60, NOTIFY_FULL);
  Drain();
  const QImage after = graph->grab().toImage();
  const MeasurementRows moved = graph->measurementRows();
  ASSERT_TRUE(moved.predicted);
  EXPECT_EQ(*moved.measured, *rows.measured);
  EXPECT_EQ((*moved.predicted)[200], EqRow(-6.0f));
  EXPECT_NE(after.pixel(200, EqRow(-6.0f)), graph->palette().color(QPalette::Button).rgb());
  // An output's EQ page does not show it.
  QTest::mouseClick(window.selectButton(4), Qt::LeftButton);
  Drain();
  graph->grab();
  EXPECT_FALSE(graph->measurementRows().measured);
}

TEST_F(MeasurementsTest, DisplayPageSumsTheChosenOutputsWithTheirPhase) {
  for (int o = 0; o < 2; ++o) {
    editor.model().SetValue(editor.model().Ctrl(kFirstOutputModix + o, mc::HPType), 0, NOTIFY_FULL);
    editor.model().SetValue(editor.model().Ctrl(kFirstOutputModix + o, mc::LPType), 0, NOTIFY_FULL);
  }
  ASSERT_TRUE(ImportAndWait(WriteFlat("a.txt"), 0));
  measurements->Open();
  // Only outputs 1 and 2 in the sum.
  for (int o = 3; o <= 6; ++o)
    Find<QCheckBox>(("SumOut" + std::to_string(o)).c_str())->setChecked(false);
  EXPECT_TRUE(Find<QCheckBox>("SumOut1")->isChecked());
  window.ShowPage(MainWindow::kDisplay);
  Drain();
  auto* graph = Find<OverviewGraph>("ChartDisplay");
  graph->grab();
  ASSERT_TRUE(graph->predictedRows(0).predicted);
  ASSERT_TRUE(graph->measurementRows().sum);
  // Two equal outputs in phase: 6 dB up, 48 pixels above 0 dB.
  EXPECT_EQ((*graph->measurementRows().sum)[200], kZeroDbRow - 48);
  // Output 2 inverted: they cancel and the sum leaves the graph.
  editor.model().SetValue(editor.model().Ctrl(kFirstOutputModix + 1, mc::InvPolarity), 1,
                          NOTIFY_FULL);
  Drain();
  graph->grab();
  EXPECT_EQ((*graph->measurementRows().sum)[200], kRowBelow);
  // The phase view: in phase again, 0 degrees in the middle of the graph.
  Find<QCheckBox>("SumPhase")->setChecked(true);
  editor.model().SetValue(editor.model().Ctrl(kFirstOutputModix + 1, mc::InvPolarity), 0,
                          NOTIFY_FULL);
  Drain();
  graph->grab();
  EXPECT_EQ((*graph->measurementRows().sum)[200], kZeroDbRow);
  Find<QCheckBox>("ShowSum")->setChecked(false);
  graph->grab();
  EXPECT_FALSE(graph->measurementRows().sum);
}

}  // namespace
}  // namespace korvan::test
