/*
 * Tests reading measured responses and predicting them from the model. ParseMeasurement turns REW,
 * FRD and CSV text into strictly rising frequencies with dB and unwrapped phase, or refuses it
 * with one sentence. MeasuredAt interpolates between the points. A prediction multiplies the
 * measurement by the model's response now divided by its response at the captured baseline.
 * ApplyBaseline rebuilds that earlier model, and OutputChain evaluates both. The column functions
 * do the same on the graph's columns, and MeasurementStore keeps each measurement with its
 * baseline across loads.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "graphs/output_chain.h"
#include "measure/column_prediction.h"
#include "measure/measurement.h"
#include "measure/measurement_store.h"
#include "measure/prediction.h"
#include "model/control_ids.h"
#include "model/model.h"

namespace korvan {
namespace {

// Comment lines start with '*', and the data lines are split by spaces, a tab and commas. The
// phases 170, -170 and -150 unwrap to 170, 190 and 210.
constexpr const char* kRew =
    "* Measurement data measured by REW V5.20\n"
    "* Source: Umik-1, Mid way\n"
    "* Format: 1/48 octave smoothing\n"
    "* Freq(Hz) SPL(dB) Phase(degrees)\n"
    "20.000 71.25 170.0\n"
    "40.000\t77.25\t-170.0\n"
    "80.000, 83.25, -150.0\n";

TEST(Measurement, ReadsTheThreeKindsOfExport) {
  std::string error;
  const auto rew = ParseMeasurement(kRew, "mid.txt", error);
  ASSERT_TRUE(rew) << error;
  EXPECT_EQ(rew->kind, MeasurementKind::Rew);
  EXPECT_EQ(rew->freq, (std::vector<double>{20, 40, 80}));
  EXPECT_EQ(rew->db, (std::vector<double>{71.25, 77.25, 83.25}));
  // Unwrapped: 170 then -170 is a step of +20 degrees.
  EXPECT_EQ(rew->phase, (std::vector<double>{170, 190, 210}));

  // Lines starting with '#', ';' or '*' are comments. Leading spaces, CRLF endings and blank lines
  // are accepted.
  const auto frd = ParseMeasurement(
      "# tweeter.frd\n; made by hand\n*\n  1000 90.5 -12\r\n2000 91 -40\r\n\r\n", "t.frd", error);
  ASSERT_TRUE(frd) << error;
  EXPECT_EQ(frd->kind, MeasurementKind::Frd);
  EXPECT_EQ(frd->freq.size(), 2u);

  // A header names the columns, in any order; a file without phase has none.
  const auto csv = ParseMeasurement("Phase (deg),Frequency (Hz),SPL (dB)\n-5,100,80\n-9,+2e2,81\n",
                                    "x.csv", error);
  ASSERT_TRUE(csv) << error;
  EXPECT_EQ(csv->kind, MeasurementKind::Csv);
  // "+2e2" reads as 200, and the header's column order puts phase first.
  EXPECT_EQ(csv->freq, (std::vector<double>{100, 200}));
  EXPECT_EQ(csv->phase, (std::vector<double>{-5, -9}));
  // Short header names and ';' as separator are accepted too.
  const auto level = ParseMeasurement("freq;db\n100;80\n200;81\n", "l.csv", error);
  ASSERT_TRUE(level) << error;
  EXPECT_FALSE(level->HasPhase());
}

// Each refusal carries the file name. Text that is empty, only comments or only a header has no
// data line. Frequencies must be above 0 and rise strictly. A line that is neither a comment nor
// numbers is refused, and so is nan and a missing phase after earlier lines had one. Bytes with a
// NUL are not text.
TEST(Measurement, RefusesWhatIsNotAMeasurementWithASentence) {
  struct Case {
    std::string text;
    std::string error;
  } cases[] = {
      {"", "a.txt holds no data line."},
      {"* only comments\n# here\n", "a.txt holds no data line."},
      {"Freq,SPL,Phase\n", "a.txt holds no data line."},
      {"100 80 0\n90 81 0\n",
       "a.txt: the frequency on line 2 (90 Hz) does not rise above the one before it (100 Hz)."},
      {"100 80 0\n100 81 0\n",
       "a.txt: the frequency on line 2 (100 Hz) does not rise above the one before it (100 Hz)."},
      {"0 80 0\n", "a.txt: the frequency on line 1 (0 Hz) is not above 0 Hz."},
      {"100 80 0\nhello world\n",
       "a.txt is not a measurement: line 2 is neither a comment nor a frequency, level and phase."},
      {"<html><body>\n",
       "a.txt is not a measurement: line 1 is neither a comment nor a frequency, "
       "level and phase."},
      {"100 80 0\n200 81\n",
       "a.txt is not a measurement: line 2 has no phase where the lines before it have one."},
      {"100 nan 0\n",
       "a.txt is not a measurement: line 1 is neither a comment nor a frequency, "
       "level and phase."},
      {std::string("PK\x03\x04\0\0", 6), "a.txt is not a text file."},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseMeasurement(c.text, "a.txt", error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

TEST(Measurement, InterpolatesInLogFrequencyOnDbAndUnwrappedPhase) {
  std::string error;
  const auto m = ParseMeasurement(kRew, "mid.txt", error);
  ASSERT_TRUE(m);
  // Half way between 20 and 80 Hz in log-frequency is 40 Hz; between 20 and 40 it is 28.28 Hz.
  const auto mid = MeasuredAt(*m, std::sqrt(20.0 * 40.0));
  ASSERT_TRUE(mid);
  EXPECT_NEAR(mid->db, 74.25, 1e-12);
  EXPECT_NEAR(mid->phaseDeg, 180.0, 1e-12);  // not 0, the way round through -180
  // Frequencies outside 20..80 Hz give nothing, while the end point 80 Hz gives its stored value
  // exactly.
  EXPECT_FALSE(MeasuredAt(*m, 19.99));
  EXPECT_FALSE(MeasuredAt(*m, 80.01));
  ASSERT_TRUE(MeasuredAt(*m, 80.0));
  EXPECT_EQ(MeasuredAt(*m, 80.0)->db, 83.25);
  // The walk over many points agrees with the single look-ups.
  const std::vector<double> freqs = {10, 20, 25, 40, 41, 79, 80, 100};
  std::vector<std::optional<MeasuredPoint>> out(freqs.size());
  // The vector form fills out[k] for each freqs[k].
  MeasuredAt(*m, freqs, out);
  for (size_t k = 0; k < freqs.size(); ++k) {
    const auto one = MeasuredAt(*m, freqs[k]);
    ASSERT_EQ(out[k].has_value(), one.has_value()) << freqs[k];
    if (one) {
      EXPECT_DOUBLE_EQ(out[k]->db, one->db) << freqs[k];
    }
  }
}

// The baseline is taken with output 0 unmuted. The output is then cut by 6 dB and its polarity
// inverted, while before rebuilds the baseline state. At 40 Hz the measurement is 77.25 dB at
// 190°, so the prediction is 77.25 - 6 = 71.25 dB, and the inversion moves it to 190 - 180 = 10°.
// 10 Hz lies below the measurement, so neither curve has a value there.
TEST(Prediction, MeasuredTimesTheChangeSinceTheBaseline) {
  Model model;
  Modul& out = model.OutputModule(0);
  model.StoreDirect(out.Ctrl(mc::Mute), 0);
  const BaselineValues baseline = CaptureBaseline(model, 0);
  model.StoreDirect(out.Ctrl(mc::Level), mc::kZeroDbGain - 60);  // -6 dB
  model.StoreDirect(out.Ctrl(mc::InvPolarity), 1);
  Model before;
  ApplyBaseline(baseline, before);

  std::string error;
  const auto m = ParseMeasurement(kRew, "mid.txt", error);
  const std::vector<double> freqs = {10, 40, 80};
  std::vector<Cplx> now(3), base(3);
  OutputChain::Of(model, 0, true).Evaluate(freqs, now);
  OutputChain::Of(before, 0, true).Evaluate(freqs, base);
  PredictedCurve curve;
  PredictCurve(*m, freqs, now, base, curve);
  EXPECT_FALSE(curve.measured[0]);
  EXPECT_FALSE(curve.predicted[0]);
  ASSERT_TRUE(curve.predicted[1]);
  EXPECT_NEAR(DbOf(*curve.measured[1]), 77.25, 1e-9);
  EXPECT_NEAR(DbOf(*curve.predicted[1]), 71.25, 1e-9);
  EXPECT_NEAR(PhaseDegOf(*curve.predicted[1]), 10.0, 1e-9);  // 190 - 180

  // The sum: nothing where a measured output has no value, the model elsewhere.
  std::vector<std::optional<Cplx>> sum(3, Cplx(0.0));
  // The first call adds the predictions and the second the model responses. Where a prediction is
  // missing, as at 10 Hz, the sum entry becomes empty. At 80 Hz the sum, which started at 0, ends
  // as predicted plus now.
  AddToSum(now, curve.predicted, 1.0, sum);
  AddToSum(now, {}, 1.0, sum);
  EXPECT_FALSE(sum[0]);
  EXPECT_NEAR(std::abs(*sum[2] - (*curve.predicted[2] + now[2])), 0.0, 1e-9);
  // Without a baseline change the prediction is the measurement.
  EXPECT_EQ(*Predicted(Cplx(2, 1), Cplx(0.5, 0.5), Cplx(0.5, 0.5)), Cplx(2, 1));
  EXPECT_FALSE(Predicted(Cplx(2, 1), Cplx(1), Cplx(0)));
}

// Input B's measurement is flat at 80 dB and 30° from 100 Hz to 10 kHz. PrepareColumns puts it on
// the graph columns, and predict evaluates the model now and applies the change on each column.
TEST(Prediction, AnInputsMeasurementMovesWithTheInputAlone) {
  Model model;
  Modul& in = model.InputModule(1);
  model.StoreDirect(in.Ctrl(mc::Mute), 0);
  model.StoreDirect(in.Ctrl(mc::Level), mc::kZeroDbGain);
  StoredMeasurement stored;
  stored.output = kCurveOutputs + 1;  // input B
  std::string error;
  stored.data = *ParseMeasurement("100 80 30\n1000 80 30\n10000 80 30\n", "b.txt", error);
  stored.baseline = CaptureBaseline(model, stored.output);
  const ColumnMeasurement m = PrepareColumns(stored);
  ColumnResponse now;
  ColumnValues predicted;
  const auto predict = [&] {
    NowColumns(model, stored.output, now);
    PredictColumns(m, now, predicted);
  };

  // An output fed by the input is not part of what was measured; the input's gain is, by
  // exactly its step.
  model.StoreDirect(model.OutputModule(0).Ctrl(mc::Routing), 1);
  model.StoreDirect(model.OutputModule(0).Ctrl(mc::Level), mc::kZeroDbGain - 60);
  model.StoreDirect(in.Ctrl(mc::Level), mc::kZeroDbGain - 60);
  predict();
  int compared = 0;
  for (int k = 0; k < kGraphColumns; ++k) {
    if (!m.measured[k]) continue;
    ASSERT_TRUE(predicted[k]) << k;
    EXPECT_NEAR(DbOf(*predicted[k]) - DbOf(*m.measured[k]), -6.0, 1e-6) << k;
    EXPECT_NEAR(PhaseDegOf(*predicted[k]), 30.0, 1e-6) << k;
    ++compared;
  }
  EXPECT_GT(compared, 100);

  // An EQ band on the input: the prediction follows the input's response change.
  model.StoreDirect(in.Ctrl(mc::EqOn), 1);
  model.StoreDirect(in.Ctrl(mc::EqKind(0)), 1);  // parametric
  model.StoreDirect(in.Ctrl(mc::EqFreq(0)), 180);
  model.StoreDirect(in.Ctrl(mc::EqGain(0)), mc::kZeroDbGain + 60);
  predict();
  Model before;
  ApplyBaseline(stored.baseline, before);
  double peak = -100;
  for (int k = 0; k < kGraphColumns; ++k) {
    if (!m.measured[k]) continue;
    const double f = ColumnFreqs()[k];
    const Cplx change =
        OutputChain::OfInput(model, 1).At(f) / OutputChain::OfInput(before, 1).At(f);
    EXPECT_NEAR(std::abs(*predicted[k] / *m.measured[k] - change), 0.0, 1e-9) << k;
    peak = std::max(peak, DbOf(change));
  }
  EXPECT_NEAR(peak, 0.0, 0.1);  // the band's 6 dB lift over the gain's 6 dB cut
}

// Uses KORVAN_TEST_TMP when set, else /tmp, and clears the folder first. a is on output 3, shown,
// with phase. b is on the input Sum, hidden, without phase. The unreadable file gives exactly one
// error, and the other two still load in the order they were saved.
TEST(MeasurementStore, KeepsMeasurementsWithTheirBaselineAcrossLoads) {
  const std::filesystem::path dir =
      std::filesystem::path(std::getenv("KORVAN_TEST_TMP") ? std::getenv("KORVAN_TEST_TMP")
                                                           : "/tmp") /
      "measurement_store";
  std::filesystem::remove_all(dir);
  const MeasurementStore store(dir.string());
  Model model;
  model.StoreDirect(model.OutputModule(2).Ctrl(mc::ShortDelay), 321);
  std::string error;
  // id starts empty and b copies it, yet after both saves the ids differ, so Save gives each
  // measurement its own id.
  StoredMeasurement a{"",
                      "mid.txt",
                      2,
                      "2026-12-13 13:00",
                      true,
                      *ParseMeasurement(kRew, "mid.txt", error),
                      CaptureBaseline(model, 2)};
  StoredMeasurement b = a;
  b.output = kCurveOutputs + 3;  // input Sum
  b.baseline = CaptureBaseline(model, b.output);
  b.shown = false;
  b.data = *ParseMeasurement("100 80\n200 81\n", "x", error);
  ASSERT_TRUE(store.Save(a, error)) << error;
  ASSERT_TRUE(store.Save(b, error)) << error;
  EXPECT_NE(a.id, b.id);
  std::ofstream(dir / "000099.txt") << "garbage\n";

  std::vector<std::string> errors;
  auto all = store.LoadAll(errors);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_EQ(all[0].source, "mid.txt");
  EXPECT_EQ(all[0].output, 2);
  EXPECT_EQ(all[0].data.phase, a.data.phase);
  EXPECT_EQ(all[1].output, kCurveOutputs + 3);
  EXPECT_FALSE(all[1].shown);
  EXPECT_FALSE(all[1].data.HasPhase());
  Model restored;
  ApplyBaseline(all[0].baseline, restored);
  // The restored model has the delay that was set when the baseline was captured.
  EXPECT_EQ(restored.OutputModule(2).Ctrl(mc::ShortDelay).value, 321);

  ASSERT_TRUE(store.Remove(a.id, error)) << error;
  errors.clear();
  EXPECT_EQ(store.LoadAll(errors).size(), 1u);
  // An id shaped like a path is refused.
  EXPECT_FALSE(store.Remove("../x", error));
}

}  // namespace
}  // namespace korvan
