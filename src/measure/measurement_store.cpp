/*
 * Keeps imported measurements as text files in a folder, together with the control values each was
 * taken under. CaptureBaseline gathers the stored controls of the modules a target's chain depends
 * on, and ApplyBaseline writes them back into a model to rebuild that chain. Save writes a magic
 * line, then tab-separated key and value lines, one "base" line per control, and finally a "data"
 * line followed by the points. LoadAll reads that layout back and hands the points to
 * ParseMeasurement. New ids are numbered file names derived from what the folder already holds.
 */
#include "measure/measurement_store.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "core/safe_file.h"
#include "graphs/xover_curve.h"
#include "model/control_ids.h"
#include "model/model.h"
#include "transfer/backup_store.h"

namespace korvan {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view kMagic = "korvan-measurement 1";

void CaptureModule(const Model& model, int modix, BaselineValues& out) {
  // Only controls whose Stored() is true enter the baseline.
  for (const MCtrl& c : model.Module(modix).controls)
    if (c.Stored()) out.push_back({modix, c.mcix, c.value});
}

std::string Number(double v) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

}  // namespace

BaselineValues CaptureBaseline(const Model& model, int output) {
  BaselineValues v;
  // The two temperature setup values are always the first entries.
  v.push_back({kSetupModix, mc::TempCorrection, model.SetupValue(mc::TempCorrection)});
  v.push_back({kSetupModix, mc::Temperature, model.SetupValue(mc::Temperature)});
  if (IsInputTarget(output)) {
    // The input index is capped at the last measured input.
    CaptureModule(model, kFirstInputModix + std::min(output - kCurveOutputs, kMeasuredInputs - 1),
                  v);
    return v;
  }
  // The output is clamped into 0..kCurveOutputs−1 before its module is chosen.
  const int modix = kFirstOutputModix + std::clamp(output, 0, kCurveOutputs - 1);
  // The output's Routing value selects the input module that feeds it, clamped to 0..3. That
  // module is captured before the output's own.
  CaptureModule(model, kFirstInputModix + std::clamp(model.Ctrl(modix, mc::Routing).value, 0, 3),
                v);
  CaptureModule(model, modix, v);
  return v;
}

void ApplyBaseline(const BaselineValues& values, Model& model) {
  for (const auto& [modix, mcix, value] : values) {
    // Entries whose module or control index falls outside the model are skipped rather than
    // indexed.
    if (modix < 0 || modix >= kModuleCount) continue;
    auto& controls = model.Module(modix).controls;
    if (mcix < 0 || mcix >= static_cast<int>(controls.size())) continue;
    model.StoreDirect(controls[mcix], value);
  }
}

std::string MeasurementStore::DefaultFolder() {
  // Beside the unit's backups, under the same data folder.
  return (fs::path(BackupStore::DefaultFolder()).parent_path() / "measurements").string();
}

bool MeasurementStore::Save(StoredMeasurement& m, std::string& error) const {
  std::error_code ec;
  // The error from create_directories is ignored; is_directory decides whether the folder is
  // usable.
  fs::create_directories(folder_, ec);
  if (!fs::is_directory(folder_, ec)) {
    error = "The measurements folder " + folder_ + " cannot be made.";
    return false;
  }
  if (m.id.empty()) {
    // Numbered in import order, never reusing a name in the folder.
    int next = 1;
    // If the folder cannot be listed, the loop sees nothing and numbering starts at 1.
    for (const auto& e : fs::directory_iterator(folder_, ec)) {
      int n = 0;
      const std::string stem = e.path().stem().string();
      const auto r = std::from_chars(stem.data(), stem.data() + stem.size(), n);
      // Only stems that are entirely a number count. For example, 000003.txt and 000007.txt make
      // next 8, giving "000008.txt".
      if (r.ec == std::errc() && r.ptr == stem.data() + stem.size()) next = std::max(next, n + 1);
    }
    char name[32];
    // Zero-padding to six digits keeps string order equal to numeric order, which LoadAll's sort
    // relies on.
    std::snprintf(name, sizeof name, "%06d.txt", next);
    m.id = name;
  }
  std::string text(kMagic);
  // An input goes under a key of its own, so that files of outputs read as they always did.
  text += "\nsource\t" + m.source +
          (IsInputTarget(m.output) ? "\ninput\t" + std::to_string(m.output - kCurveOutputs + 1)
                                   : "\noutput\t" + std::to_string(m.output + 1)) +
          "\ndate\t" + m.date + "\nshown\t" + (m.shown ? "1" : "0") + "\n";
  for (const auto& [modix, mcix, value] : m.baseline)
    text += "base\t" + std::to_string(modix) + '\t' + std::to_string(mcix) + '\t' +
            std::to_string(value) + '\n';
  // LoadAll ignores whatever follows "data" on this line; the points' own field count tells
  // ParseMeasurement whether there is phase.
  text += m.data.HasPhase() ? "data\tphase\n" : "data\n";
  const Measurement& d = m.data;
  for (size_t i = 0; i < d.freq.size(); ++i) {
    // std::to_chars writes the shortest text that reads back to the same double.
    text += Number(d.freq[i]) + '\t' + Number(d.db[i]);
    if (d.HasPhase()) text += '\t' + Number(d.phase[i]);
    text += '\n';
  }
  const std::string path = (fs::path(folder_) / m.id).string();
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  return SaveFileAtomically(path, {bytes, text.size()}, error) == FileFault::None;
}

bool MeasurementStore::Remove(const std::string& id, std::string& error) const {
  std::error_code ec;
  // An id containing '/' is refused, so only a file directly in the folder can be removed; a file
  // that does not exist also makes fs::remove return false.
  if (id.empty() || id.find('/') != std::string::npos || !fs::remove(fs::path(folder_) / id, ec)) {
    error = "The measurement " + id + " cannot be removed from " + folder_ + ".";
    return false;
  }
  return true;
}

std::vector<StoredMeasurement> MeasurementStore::LoadAll(std::vector<std::string>& errors) const {
  std::vector<StoredMeasurement> all;
  std::error_code ec;
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(folder_, ec))
    if (e.path().extension() == ".txt") files.push_back(e.path());
  // Sorting the zero-padded names puts the files in import order, oldest first.
  std::sort(files.begin(), files.end());
  for (const fs::path& p : files) {
    std::vector<uint8_t> bytes;
    std::string error;
    if (ReadRegularFile(p.string(), bytes, error) != FileFault::None) {
      errors.push_back(error);
      continue;
    }
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // Everything before "\ndata" is the head of key lines; the points follow the data line.
    const size_t dataAt = text.find("\ndata");
    StoredMeasurement m;
    m.id = p.filename().string();
    std::istringstream head(std::string(text.substr(0, dataAt)));
    std::string line;
    // The first line must be the magic text, and a data line must exist.
    bool ok = std::getline(head, line) && line == kMagic && dataAt != std::string_view::npos;
    while (ok && std::getline(head, line)) {
      const size_t tab = line.find('\t');
      const std::string key = line.substr(0, tab),
                        value = tab == std::string::npos ? "" : line.substr(tab + 1);
      if (key == "source") {
        m.source = value;
      } else if (key == "output") {
        // Keys are 1-based in the file; a missing or unreadable number gives −1 and rejects the
        // file.
        m.output = std::atoi(value.c_str()) - 1;
        ok = m.output >= 0 && m.output < kCurveOutputs;
      } else if (key == "input") {
        const int input = std::atoi(value.c_str()) - 1;
        ok = input >= 0 && input < kMeasuredInputs;
        m.output = kCurveOutputs + input;
      } else if (key == "date") {
        m.date = value;
      } else if (key == "shown") {
        // Any value but "0" counts as shown.
        m.shown = value != "0";
      } else if (key == "base") {
        std::array<int, 3> v{};
        // %d skips the tabs between the three numbers as whitespace.
        ok = std::sscanf(value.c_str(), "%d %d %d", &v[0], &v[1], &v[2]) == 3;
        m.baseline.push_back(v);
      }
    }
    // The points start on the line after the one holding "data".
    const size_t body = text.find('\n', dataAt + 1);
    std::optional<Measurement> data;
    if (ok && body != std::string_view::npos)
      data = ParseMeasurement(text.substr(body + 1), p.string(), error);
    if (!ok || !data) {
      // error is empty when only the head failed, so a generic sentence naming the file is used
      // instead.
      errors.push_back(error.empty() ? p.string() + " is not a kept measurement." : error);
      continue;
    }
    m.data = std::move(*data);
    all.push_back(std::move(m));
  }
  return all;
}

}  // namespace korvan
