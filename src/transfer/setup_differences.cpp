/*
 * Builds the differences-window rows for the setup values a read set carries. Each XprbData part
 * of the read adds three fixed controls, and each XpreData part adds two. Every taken value that
 * differs from the model's current setup value becomes a row with the setup channel, the control
 * name, the current text and the incoming text. SetupText prefers the control's own value text and
 * falls back to On/Off or the plain number.
 */
#include "transfer/setup_differences.h"

#include <string>
#include <utility>
#include <variant>

#include "model/control_ids.h"
#include "model/control_names.h"
#include "model/model.h"

namespace korvan {
namespace {

std::string SetupText(int mcix, int value, const TextContext& context) {
  std::string text = ControlValueText(kSetupModix, mcix, value, context);
  if (!text.empty()) return text;
  // On/Off is used only when ControlValueText gives no text for this control; any nonzero value
  // reads On.
  if (mcix == mc::MuteOutsAtPowerOn) return value ? "On" : "Off";
  return std::to_string(value);
}

}  // namespace

std::vector<DifferenceRow> SetupDifferences(const Model& model, const SetRead& read,
                                            const TextContext& context) {
  // The values a set's records set when it is read (controls 19 and 25 travel but are not
  // taken), in the order they are taken.
  std::vector<std::pair<int, int>> taken;
  for (const SetPart& part : read.parts) {
    if (const auto* x = std::get_if<XprbData>(&part.body)) {
      taken.emplace_back(mc::Setup18, x->values[0]);
      taken.emplace_back(mc::DelayUnit, x->values[3]);
      taken.emplace_back(mc::MuteOutsAtPowerOn, x->values[4]);
    }
    if (const auto* x = std::get_if<XpreData>(&part.body)) {
      taken.emplace_back(mc::Setup17, x->a);
      taken.emplace_back(mc::Setup16, x->b);
    }
  }
  std::vector<DifferenceRow> rows;
  for (const auto& [mcix, value] : taken) {
    const int now = model.SetupValue(mcix);
    // Equal values are dropped, so an empty result means reading the set changes no setup value. A
    // control taken from two parts gives a row for each differing occurrence, each compared with
    // the same model value.
    if (now == value) continue;
    rows.push_back({ChannelName(kSetupModix), ControlName(kSetupModix, mcix),
                    SetupText(mcix, now, context), SetupText(mcix, value, context)});
  }
  return rows;
}

}  // namespace korvan
