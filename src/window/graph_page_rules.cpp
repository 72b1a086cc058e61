/*
 * Pure decision functions for the graph pages. Each field commit parses through its scale and
 * returns what to write and what text to show. The band functions turn a band count and the last
 * band's gain into select or add requests.
 */
#include "window/graph_page_rules.h"

#include <algorithm>

#include "model/control_ids.h"
#include "model/scales.h"
#include "model/unit_text.h"

namespace korvan {

FieldCommit CommitFrequencyField(const std::string& text, const std::string& remembered,
                                 const NumberFormat& format) {
  // Returning the default means Unchanged, so leaving an untouched field writes nothing.
  if (text == remembered) return {};
  const auto step = FrequencyScale::Read(text, format);
  if (!step) return {FieldCommit::KeepTyped, 0, text};
  // The field shows the scale's own text for the step, not what was typed.
  return {FieldCommit::Write, *step, FrequencyScale::Format(*step, format)};
}

FieldCommit CommitGainField(const std::string& text, const std::string& remembered, int current,
                            const NumberFormat& format) {
  if (text == remembered) return {};
  const auto step = GainScale::Read(text, format);
  if (!step) return {FieldCommit::Restore, current, GainScale::Format(current, format)};
  return {FieldCommit::Write, *step, GainScale::Format(*step, format)};
}

FieldCommit CommitQField(const std::string& text, const std::string& remembered, int current,
                         const NumberFormat& format) {
  if (text == remembered) return {};
  const auto step = QScale::Read(text, format);
  if (!step) return {FieldCommit::Restore, current, QScale::Format(current, format)};
  return {FieldCommit::Write, *step, QScale::Format(*step, format)};
}

int StepBy(int step, int delta, int maxStep) {
  return std::clamp(step + delta, 0, maxStep);
}

bool CanAddBand(int bands, int lastGain) {
  // Adding needs room for another band and a last band that is not flat.
  return bands <= mc::kEqBands - 1 && lastGain != mc::kZeroDbGain;
}

bool CanDeleteBand(int bands) {
  return bands > 1;
}

bool RemovesLastBand(int selected, int bands, int lastGain) {
  return bands > 1 && selected != bands - 1 && lastGain == mc::kZeroDbGain;
}

BandRequest BandNumberCommit(const std::string& text, int bands, int lastGain) {
  // Rejects empty texts, longer texts and '0'.
  if (text.size() != 1 || text[0] < '1' || text[0] > '9') return {};
  const int d = text[0] - '0';
  if (d <= bands) return {BandRequest::Select, d - 1};
  // Example: with 3 bands, '4' asks to add band index 3, and '5' does nothing.
  if (d == bands + 1 && CanAddBand(bands, lastGain)) return {BandRequest::Add, bands};
  return {};
}

BandRequest BandNumberStep(int selected, int delta, int bands, int lastGain) {
  if (delta > 0) {
    // Up at the last band adds one only if CanAddBand allows it; a zero delta does nothing.
    if (selected < bands - 1) return {BandRequest::Select, selected + 1};
    if (CanAddBand(bands, lastGain)) return {BandRequest::Add, bands};
    return {};
  }
  if (delta < 0 && selected > 0) return {BandRequest::Select, selected - 1};
  return {};
}

NameCommit CommitInputName(const std::string& text, const std::string& stored) {
  std::string name = UnitText(text, kInputNameChars, true);
  const bool changed = name != stored;
  return {std::move(name), changed};
}

}  // namespace korvan
