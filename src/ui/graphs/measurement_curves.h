#pragma once
// The measurements the graphs draw: the kept measurements prepared for the graph columns, which
// are shown, and the choice of outputs whose complex sum is drawn. One book for the program; the
// graphs read it on every repaint and repaint when it changes.

#include <QObject>
#include <QPainter>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "measure/column_prediction.h"
#include "measure/measurement_store.h"

namespace korvan {

class Model;

class MeasurementBook : public QObject {
  Q_OBJECT
 public:
  static MeasurementBook& Instance();

  struct Entry {
    StoredMeasurement stored;
    ColumnMeasurement columns;
  };

  // Reads every measurement kept in folder; damaged files are listed in errors.
  void Open(const std::string& folder, std::vector<std::string>& errors);
  const std::string& Folder() const { return store_.Folder(); }
  const std::vector<Entry>& Entries() const { return entries_; }

  // Reads a measurement file for output 0..5 or an input (IsInputTarget), keeps it with its
  // processing now.
  bool Import(const std::string& path, int output, const Model& model, std::string& error);
  // The reading half of Import, safe on any thread: the file parsed and prepared for the graph
  // columns against baseline, not yet kept.
  static std::optional<Entry> Prepare(const std::string& path, int output,
                                      const BaselineValues& baseline, std::string& error);
  // The keeping half: saves a prepared entry and shows it.
  bool Keep(Entry e, std::string& error);
  bool Remove(size_t index, std::string& error);
  bool SetShown(size_t index, bool shown, std::string& error);

  // The last shown measurement of an output, or nothing.
  const ColumnMeasurement* ShownFor(int output) const;
  // The level the measured curves are drawn against: the loudest shown measurement's mean.
  double ReferenceDb() const;

  // The outputs summed: as chosen, or until a choice is made, those fed by the selected
  // output's source.
  std::array<bool, 6> SumOutputs(const Model& model, int selectedOutput) const;
  void ChooseSum(const std::array<bool, 6>& outputs);
  bool ShowSum() const { return showSum_; }
  void SetShowSum(bool on);
  bool SumPhase() const { return sumPhase_; }
  void SetSumPhase(bool on);
  // The output the X-Over page has selected, for pages that have no selection of their own.
  void SetSelectedOutput(std::function<int()> selected) { selected_ = std::move(selected); }
  int SelectedOutput() const { return selected_ ? selected_() : 0; }

 Q_SIGNALS:
  void Changed();

 private:
  explicit MeasurementBook(QObject* parent);
  MeasurementStore store_{""};
  std::vector<Entry> entries_;
  std::optional<std::array<bool, 6>> chosen_;
  bool showSum_ = true;
  bool sumPhase_ = false;
  std::function<int()> selected_;
};

// What a graph draws of the book, behind (measured, predicted) and in front of (the sum) its
// own curves. The rows drawn are kept for tests.
struct MeasurementRows {
  std::optional<std::array<int, kGraphColumns>> measured, predicted, sum;
};

// Output o's (or an input's, IsInputTarget) measured (thin, lighter) and predicted curves in its
// colour, on the crossover scale or (eqScale) the EQ graph's 6 pixels per dB.
void DrawMeasuredCurves(QPainter& p, const Model& model, int output, const QColor& colour,
                        bool eqScale, MeasurementRows& rows);
// Just the predicted curve of output o (the Display page).
void DrawPredictedCurve(QPainter& p, const Model& model, int output, const QColor& colour,
                        MeasurementRows& rows);
// The sum of the chosen outputs, when shown: level, or phase when the phase view is on.
void DrawSumCurve(QPainter& p, const Model& model, int selectedOutput, MeasurementRows& rows);

}  // namespace korvan
