/*
 * Keeps the application's single MeasurementBook of imported measurements and draws them on the
 * response graphs. The book loads its entries from a MeasurementStore folder and adds imports with
 * a baseline captured from the model. It saves or removes through the store before changing its
 * list, and emits Changed after each change. Drawing uses the newest shown entry for each output
 * and the loudest shown level as the common reference. It draws a lighter measured curve, a
 * prediction from the current settings, and a dark sum of the chosen outputs.
 */
#include "ui/graphs/measurement_curves.h"

#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QPolygon>
#include <cmath>

#include "graphs/graph_rows.h"
#include "model/control_ids.h"
#include "model/model.h"

namespace korvan {

MeasurementBook::MeasurementBook(QObject* parent) : QObject(parent) {}

// The book is created on first use and parented to qApp, so the application must exist by then.
MeasurementBook& MeasurementBook::Instance() {
  // Owned by the application, so it goes with it.
  static MeasurementBook* book = new MeasurementBook(qApp);
  return *book;
}

void MeasurementBook::Open(const std::string& folder, std::vector<std::string>& errors) {
  store_ = MeasurementStore(folder);
  entries_.clear();
  // Opening a folder also resets the sum's output choice and its options.
  chosen_.reset();
  showSum_ = true;
  sumPhase_ = false;
  // Problems found while loading go into errors; the entries that did load are still kept.
  for (StoredMeasurement& m : store_.LoadAll(errors)) {
    Entry e{std::move(m), {}};
    e.columns = PrepareColumns(e.stored);
    entries_.push_back(std::move(e));
  }
  Q_EMIT Changed();
}

bool MeasurementBook::Import(const std::string& path, int output, const Model& model,
                             std::string& error) {
  // The baseline is taken from the model at import time, before anything is saved.
  auto e = Prepare(path, output, CaptureBaseline(model, output), error);
  return e && Keep(std::move(*e), error);
}

std::optional<MeasurementBook::Entry> MeasurementBook::Prepare(const std::string& path, int output,
                                                               const BaselineValues& baseline,
                                                               std::string& error) {
  auto data = ReadMeasurementFile(path, error);
  if (!data) return std::nullopt;
  Entry e;
  // Only the file name is stored, not the folder.
  e.stored.source = QFileInfo(QString::fromStdString(path)).fileName().toStdString();
  e.stored.output = output;
  e.stored.date =
      QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")).toStdString();
  e.stored.data = std::move(*data);
  e.stored.baseline = baseline;
  e.columns = PrepareColumns(e.stored);
  return e;
}

bool MeasurementBook::Keep(Entry e, std::string& error) {
  // The entry is saved first, so a failed save leaves the list as it was.
  if (!store_.Save(e.stored, error)) return false;
  entries_.push_back(std::move(e));
  Q_EMIT Changed();
  return true;
}

bool MeasurementBook::Remove(size_t index, std::string& error) {
  // An index out of range returns false without setting error.
  if (index >= entries_.size() || !store_.Remove(entries_[index].stored.id, error)) return false;
  entries_.erase(entries_.begin() + static_cast<long>(index));
  Q_EMIT Changed();
  return true;
}

bool MeasurementBook::SetShown(size_t index, bool shown, std::string& error) {
  if (index >= entries_.size()) return false;
  StoredMeasurement& m = entries_[index].stored;
  if (m.shown == shown) return true;
  m.shown = shown;
  if (!store_.Save(m, error)) {
    // A failed save puts the flag back, so the list still matches the store.
    m.shown = !shown;
    return false;
  }
  Q_EMIT Changed();
  return true;
}

const ColumnMeasurement* MeasurementBook::ShownFor(int output) const {
  // Scanning from the end means the most recently added shown entry for an output wins.
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
    if (it->stored.shown && it->stored.output == output) return &it->columns;
  return nullptr;
}

double MeasurementBook::ReferenceDb() const {
  std::optional<double> ref;
  // The loudest shown level is the reference. Example: shown levels of -12 dB and -6 dB give -6;
  // with no level at all the reference is 0.
  for (const Entry& e : entries_)
    if (e.stored.shown && e.columns.levelDb && (!ref || *e.columns.levelDb > *ref))
      ref = e.columns.levelDb;
  return ref.value_or(0.0);
}

std::array<bool, 6> MeasurementBook::SumOutputs(const Model& model, int selectedOutput) const {
  // Once ChooseSum has run, its choice holds until Open resets it.
  if (chosen_) return *chosen_;
  std::array<bool, 6> fed{};
  // By default the sum takes every output whose Routing value equals the selected output's,
  // including that output. Example: if outputs 0 and 1 both read 3, both are summed.
  const int source = model.Ctrl(kFirstOutputModix + selectedOutput, mc::Routing).value;
  for (int o = 0; o < kCurveOutputs; ++o)
    fed[o] = model.Ctrl(kFirstOutputModix + o, mc::Routing).value == source;
  return fed;
}

void MeasurementBook::ChooseSum(const std::array<bool, 6>& outputs) {
  chosen_ = outputs;
  Q_EMIT Changed();
}

void MeasurementBook::SetShowSum(bool on) {
  showSum_ = on;
  Q_EMIT Changed();
}

void MeasurementBook::SetSumPhase(bool on) {
  sumPhase_ = on;
  Q_EMIT Changed();
}

namespace {

void Draw(QPainter& p, const std::array<int, kGraphColumns>& rows, const QColor& colour,
          int width) {
  // Broken where there is no value: a run of points off the graph's foot is not drawn.
  // Zoomed, an aliased pen is centred half a point off: shift it onto the rows as the curves are.
  p.save();
  if (p.device()->devicePixelRatioF() > 1) p.translate(0.5, 0.5);
  p.setPen(QPen(colour, width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  QPolygon run;
  // A run of two or more points is drawn as a polyline, and a lone point as a point.
  const auto flush = [&] {
    if (run.size() > 1) p.drawPolyline(run);
    if (run.size() == 1) p.drawPoint(run.front());
    run.clear();
  };
  QPolygon points;
  for (int x = 0; x < kGraphColumns; ++x) {
    // A point above or below the graph breaks the curve.
    if (rows[x] == kRowBelow || rows[x] == kRowAbove) {
      flush();
      continue;
    }
    run.append(QPoint(x, rows[x]));
    // Every on-graph point is also collected, to be redrawn exactly after the lines.
    points.append(QPoint(x, rows[x]));
  }
  flush();
  // The rasteriser may pass a corner a pixel off its row; the points themselves are exact.
  p.setPen(QPen(colour, 1));
  p.drawPoints(points);
  p.restore();
}

std::array<int, kGraphColumns> Rows(const ColumnValues& v, double ref, bool eqScale) {
  std::array<int, kGraphColumns> rows{};
  for (int j = 0; j < kGraphColumns; ++j) {
    if (!eqScale) {
      rows[j] = LevelRow(v[j], ref);
      continue;
    }
    // A missing or zero value has no dB level, so it goes below the graph; other values are drawn
    // relative to the reference.
    rows[j] = v[j] && *v[j] != Cplx(0.0) ? EqRow(static_cast<float>(DbOf(*v[j]) - ref)) : kRowBelow;
    // The EQ graph clamps a level; a measurement out of its range is simply not drawn.
    if (rows[j] < 0 || rows[j] > 176) rows[j] = kRowBelow;
  }
  return rows;
}

QColor Lighter(const QColor& c) {
  // Half way to white.
  return QColor((c.red() + 255) / 2, (c.green() + 255) / 2, (c.blue() + 255) / 2);
}

}  // namespace

namespace {

void DrawPrediction(QPainter& p, const Model& model, const ColumnMeasurement& m,
                    const QColor& colour, bool eqScale, MeasurementRows& rows) {
  ColumnResponse now;
  // The prediction is worked out again on every draw, from the model's current values for the
  // measured output.
  NowColumns(model, m.output, now);
  ColumnValues predicted;
  PredictColumns(m, now, predicted);
  // It uses the same reference as the measured curve, so the two curves line up.
  rows.predicted = Rows(predicted, MeasurementBook::Instance().ReferenceDb(), eqScale);
  Draw(p, *rows.predicted, colour, 2);
}

}  // namespace

void DrawMeasuredCurves(QPainter& p, const Model& model, int output, const QColor& colour,
                        bool eqScale, MeasurementRows& rows) {
  const MeasurementBook& book = MeasurementBook::Instance();
  // Both rows are cleared first, so a caller sees none when nothing is shown for the output.
  rows.measured.reset();
  rows.predicted.reset();
  const ColumnMeasurement* m = book.ShownFor(output);
  if (!m) return;
  rows.measured = Rows(m->measured, book.ReferenceDb(), eqScale);
  Draw(p, *rows.measured, Lighter(colour), 1);
  DrawPrediction(p, model, *m, colour, eqScale, rows);
}

void DrawPredictedCurve(QPainter& p, const Model& model, int output, const QColor& colour,
                        MeasurementRows& rows) {
  rows.predicted.reset();
  // This variant always uses the level scale, not the EQ scale.
  if (const ColumnMeasurement* m = MeasurementBook::Instance().ShownFor(output))
    DrawPrediction(p, model, *m, colour, false, rows);
}

void DrawSumCurve(QPainter& p, const Model& model, int selectedOutput, MeasurementRows& rows) {
  const MeasurementBook& book = MeasurementBook::Instance();
  rows.sum.reset();
  if (!book.ShowSum()) return;
  const std::array<bool, 6> chosen = book.SumOutputs(model, selectedOutput);
  std::array<const ColumnMeasurement*, kCurveOutputs> measured{};
  bool any = false;
  for (int o = 0; o < kCurveOutputs; ++o) {
    measured[o] = book.ShownFor(o);
    // Chosen outputs without a shown measurement still count; their null entries are passed on to
    // SumColumns.
    any = any || chosen[o];
  }
  if (!any) return;
  const double ref = book.ReferenceDb();
  ColumnValues sum;
  // The reference is turned from dB into an amplitude. Example: -6 dB gives 10^(-0.3), about
  // 0.501.
  SumColumns(model, chosen, measured, std::pow(10.0, ref / 20.0), sum);
  std::array<int, kGraphColumns> r{};
  for (int j = 0; j < kGraphColumns; ++j)
    r[j] = book.SumPhase() ? PhaseRow(sum[j]) : LevelRow(sum[j], ref);
  rows.sum = r;
  p.save();
  Draw(p, r, QColor(20, 20, 20), 2);
  p.restore();
}

}  // namespace korvan
