#pragma once
// A measured frequency response read from a measurement program's text export: REW's text
// export ("* " comments), FRD files ("*", "#" or ";" comments) and CSV with a header line. Each
// data line holds a frequency, a level in dB and optionally a phase in degrees, separated by
// blanks, tabs, commas or semicolons.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace korvan {

enum class MeasurementKind { Rew, Frd, Csv };

struct Measurement {
  MeasurementKind kind = MeasurementKind::Frd;
  std::vector<double> freq;   // Hz, strictly rising
  std::vector<double> db;     // dB
  std::vector<double> phase;  // degrees, unwrapped; empty when the file has none
  bool HasPhase() const { return !phase.empty(); }
};

// Reads a measurement from text; name starts every sentence in error ("NAME holds no data
// line.").
std::optional<Measurement> ParseMeasurement(std::string_view text, std::string_view name,
                                            std::string& error);
// Reads a measurement file (any size; a binary file is refused).
std::optional<Measurement> ReadMeasurementFile(const std::string& path, std::string& error);

// The measurement at f: linear in log-frequency on dB and on the unwrapped phase; nothing
// outside its frequency range.
struct MeasuredPoint {
  double db = 0;
  double phaseDeg = 0;  // 0 when the measurement has no phase
};
std::optional<MeasuredPoint> MeasuredAt(const Measurement& m, double f);
// The same for rising frequencies, walking the measurement once.
void MeasuredAt(const Measurement& m, std::span<const double> freqs,
                std::span<std::optional<MeasuredPoint>> out);

}  // namespace korvan
