// korvan-tool response output|sum: an output's complex response from a set file, measured and
// predicted responses, and the complex sum of several outputs.

#include <charconv>
#include <cstdio>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/manual_scheduler.h"
#include "core/safe_file.h"
#include "editor/editor.h"
#include "graphs/output_chain.h"
#include "graphs/xover_curve.h"
#include "measure/measurement.h"
#include "measure/prediction.h"
#include "tool/commands.h"
#include "tool/tool_ui.h"
#include "transfer/file_kind.h"

namespace korvan::tool {
namespace {

// Arguments shared by output and sum; outputs stays text until Run splits it, and each --measured
// value is kept unparsed until then.
struct OutputArgs {
  std::string set;
  std::string outputs;  // "N" or "N,M,..."
  bool withInput = false;
  int points = 0;
  std::vector<std::string> measured;
};

// A --measured value split into its measurement file and an optional baseline set; an empty
// baseline means the prediction is made against SET itself.
struct MeasuredOption {
  std::string file, baseline;
};

// Reads the whole text as a number from 1 to 6, so "7", "1x" and an empty text all fail.
bool ParseOutput(std::string_view text, int& output) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), output);
  return ec == std::errc() && end == text.data() + text.size() && output >= 1 && output <= 6;
}

// A set file as the editor loads it; its model lives as long as the editor.
struct LoadedSet {
  // Members are built in declaration order, so ui and clock exist before the editor that takes
  // them by reference.
  ToolUi ui;
  ManualScheduler clock;
  Editor editor{ui, clock};
};

std::unique_ptr<LoadedSet> LoadSet(const std::string& path) {
  auto s = std::make_unique<LoadedSet>();
  if (FileKindOf(path) != kFileSet) {
    std::cerr << path << ": not a set file (.xpc)\n";
    return nullptr;
  }
  std::vector<uint8_t> bytes;
  std::string error;
  if (ReadRegularFile(path, bytes, error) != FileFault::None) {
    std::cerr << error << '\n';
    return nullptr;
  }
  // The path is queued as the answer to the next file dialog, which ToolUi answers from fileNames.
  s->ui.fileNames.push_back(path);
  if (!s->editor.files().LoadSet()) {
    // A box shown during the load is reported as its first and last lines; without one, a generic
    // message names the path.
    std::cerr << (s->ui.lastBox.empty() ? path + ": the set cannot be read" : s->ui.lastBox)
              << '\n';
    return nullptr;
  }
  return s;
}

// Appends a tab-separated dB column and phase column; a missing or zero value prints dashes, since
// a zero level has no dB. With phase false the phase column is always a dash, so every row keeps
// the same column count.
void PrintValue(std::string& line, const std::optional<Cplx>& h, bool phase = true) {
  char buf[64];
  if (!h || std::abs(*h) == 0.0) {
    line += phase ? "\t-\t-" : "\t-";
    return;
  }
  std::snprintf(buf, sizeof buf, "\t%.6f", DbOf(*h));
  line += buf;
  if (!phase) {
    line += "\t-";
    return;
  }
  std::snprintf(buf, sizeof buf, "\t%.4f", PhaseDegOf(*h));
  line += buf;
}

// One output's model response over freqs, and its predicted curve when it was measured.
struct OutputCurves {
  std::vector<Cplx> model;
  std::optional<PredictedCurve> measured;
  bool hasPhase = true;
};

int Run(const OutputArgs& a, bool sum) {
  std::vector<int> outputs;
  // Splits at commas; the loop runs while pos <= size, so a last empty field is parsed and fails.
  // "1," and "" are refused, and "1,3" gives outputs 0 and 2.
  for (size_t pos = 0; pos <= a.outputs.size();) {
    size_t comma = a.outputs.find(',', pos);
    if (comma == std::string::npos) comma = a.outputs.size();
    int o = 0;
    if (!ParseOutput(std::string_view(a.outputs).substr(pos, comma - pos), o)) {
      std::cerr << "not an output (1..6" << (sum ? ", separated by commas" : "")
                << "): " << a.outputs << '\n';
      return 2;
    }
    // Stored zero-based, as the model and the measured map index outputs.
    outputs.push_back(o - 1);
    pos = comma + 1;
  }
  // The output subcommand takes exactly one output, so "1,1" is refused here while sum accepts it.
  if (!sum && outputs.size() != 1) {
    std::cerr << "one output (1..6): " << a.outputs << '\n';
    return 2;
  }
  std::map<int, MeasuredOption> measured;
  for (const std::string& m : a.measured) {
    const size_t eq = m.find('=');
    int o = 0;
    // Needs an =, a valid N before it and something after it, so "2=" and "9=a.txt" fail.
    if (eq == std::string::npos || !ParseOutput(std::string_view(m).substr(0, eq), o) ||
        eq + 1 >= m.size()) {
      std::cerr << "--measured takes N=FILE[,BASELINE.xpc] with N 1..6: " << m << '\n';
      return 2;
    }
    const std::string rest = m.substr(eq + 1);
    // Only the text after the last comma can be a baseline, and only when it names a set file;
    // otherwise the whole rest, commas included, is the measurement file. "2=a,b.xpc" gives file a
    // and baseline b.xpc.
    const size_t comma = rest.rfind(',');
    MeasuredOption opt{rest, ""};
    if (comma != std::string::npos && FileKindOf(rest.substr(comma + 1)) == kFileSet)
      opt = {rest.substr(0, comma), rest.substr(comma + 1)};
    // A later --measured for the same output replaces an earlier one; one for an output not listed
    // is never read.
    measured[o - 1] = opt;
  }

  const auto set = LoadSet(a.set);
  if (!set) return 1;
  const std::vector<double> freqs = ResponseFrequencies(a.points);
  const size_t n = freqs.size();
  // Keyed by output, so a repeated output is evaluated again into the same entry and summed once;
  // map order makes the first entry the lowest output.
  std::map<int, OutputCurves> curves;
  for (int o : outputs) {
    OutputCurves& c = curves[o];
    c.model.resize(n);
    OutputChain::Of(set->editor.model(), o, a.withInput).Evaluate(freqs, c.model);
    const auto it = measured.find(o);
    if (it == measured.end()) continue;
    std::string error;
    const auto m = ReadMeasurementFile(it->second.file, error);
    if (!m) {
      std::cerr << error << '\n';
      return 1;
    }
    // The baseline response defaults to the model itself, so the measurement is taken as made with
    // SET unchanged.
    std::vector<Cplx> base = c.model;
    if (!it->second.baseline.empty()) {
      // A baseline set gets its own editor, which lives only for this evaluation.
      const auto b = LoadSet(it->second.baseline);
      if (!b) return 1;
      OutputChain::Of(b->editor.model(), o, a.withInput).Evaluate(freqs, base);
    }
    c.measured.emplace();
    // Whether the measurement file carries phase decides later whether its measured and predicted
    // phase columns are printed.
    c.hasPhase = m->HasPhase();
    PredictCurve(*m, freqs, c.model, base, *c.measured);
  }

  // Starts at zero for each frequency; each distinct output is added with weight 1.0, passing its
  // predicted curve when it was measured and an empty span when not.
  std::vector<std::optional<Cplx>> total(n, Cplx(0.0));
  if (sum)
    for (const auto& [o, c] : curves)
      AddToSum(c.model,
               c.measured ? std::span<const std::optional<Cplx>>(c.measured->predicted)
                          : std::span<const std::optional<Cplx>>(),
               1.0, total);
  // curves is never empty here, because a list that parsed holds at least one output.
  const OutputCurves& first = curves.begin()->second;
  std::string line;
  for (size_t k = 0; k < n; ++k) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", freqs[k]);
    line = buf;
    if (sum) {
      PrintValue(line, total[k]);
    } else {
      PrintValue(line, first.model[k]);
      if (first.measured) {
        PrintValue(line, first.measured->measured[k], first.hasPhase);
        PrintValue(line, first.measured->predicted[k], first.hasPhase);
      }
    }
    line += '\n';
    // Rows go to stdout, while every error above goes to stderr.
    std::fputs(line.c_str(), stdout);
  }
  return 0;
}

void AddOptions(CLI::App* cmd, OutputArgs& a) {
  cmd->add_flag("--with-input", a.withInput, "include the input that feeds each output");
  cmd->add_option("--points", a.points, "K log-spaced points from 20 Hz to 20 kHz")
      ->check(CLI::Range(2, 1000000));
  cmd->add_option("--measured", a.measured,
                  "N=FILE[,BASELINE.xpc]: a measurement of output N and the set it was measured "
                  "with (default: SET)");
}

}  // namespace

void AddResponseOutputCommands(CLI::App* response, int& rc) {
  // Held by a shared_ptr that the callback captures, so the parsed values outlive this function;
  // rc must outlive the parse.
  auto o = std::make_shared<OutputArgs>();
  auto* output = response->add_subcommand(
      "output",
      "One output's complex response: freq db phase [measured_db measured_phase "
      "predicted_db predicted_phase]");
  output->add_option("SET", o->set, "set file (.xpc)")->required();
  output->add_option("N", o->outputs, "output 1..6")->required();
  AddOptions(output, *o);
  output->callback([&rc, o] { rc = Run(*o, false); });

  auto s = std::make_shared<OutputArgs>();
  auto* sum = response->add_subcommand("sum", "The complex sum of outputs: freq db phase");
  sum->add_option("SET", s->set, "set file (.xpc)")->required();
  sum->add_option("OUTPUTS", s->outputs, "outputs N,M,... (1..6)")->required();
  AddOptions(sum, *s);
  sum->callback([&rc, s] { rc = Run(*s, true); });
}

}  // namespace korvan::tool
