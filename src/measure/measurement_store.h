#pragma once
// The measurements the editor keeps, each with its baseline: the processing of its output at
// the moment it was imported. One text file a measurement in a folder beside the backups
// ($XDG_DATA_HOME/korvan-remote/measurements), so they survive a restart.

#include <array>
#include <string>
#include <vector>

#include "graphs/xover_curve.h"
#include "measure/measurement.h"

namespace korvan {

class Model;

// What a measurement is of: outputs 0..5, then the inputs A, B, C and Sum as
// kCurveOutputs + 0..3 (a measurement of the system fed by that input alone).
inline constexpr int kMeasuredInputs = 4;
inline constexpr int kMeasuredTargets = kCurveOutputs + kMeasuredInputs;
inline bool IsInputTarget(int target) {
  return target >= kCurveOutputs;
}

// The control values a chain is computed from: the temperature setup, the output's module and
// the module of the input that feeds it (or the input's alone), as (modix, mcix, value).
using BaselineValues = std::vector<std::array<int, 3>>;
BaselineValues CaptureBaseline(const Model& model, int output);
void ApplyBaseline(const BaselineValues& values, Model& model);

struct StoredMeasurement {
  std::string id;      // the file's name in the folder; empty until saved
  std::string source;  // the imported file's name
  int output = 0;      // 0..5, or an input (IsInputTarget)
  std::string date;    // "2026-12-13 14:05"
  bool shown = true;
  Measurement data;
  BaselineValues baseline;
};

class MeasurementStore {
 public:
  explicit MeasurementStore(std::string folder) : folder_(std::move(folder)) {}
  static std::string DefaultFolder();
  const std::string& Folder() const { return folder_; }

  // Every measurement in the folder, oldest first; a damaged file is skipped with a sentence
  // in errors.
  std::vector<StoredMeasurement> LoadAll(std::vector<std::string>& errors) const;
  // Writes m (a new one gets an id); false with a sentence when it cannot.
  bool Save(StoredMeasurement& m, std::string& error) const;
  bool Remove(const std::string& id, std::string& error) const;

 private:
  std::string folder_;
};

}  // namespace korvan
