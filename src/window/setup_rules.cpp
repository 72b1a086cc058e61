/*
 * Decisions and pictures for the Routing and Setup pages: line geometry for a routing, which
 * summer images show, the guarded operating-mode change and the stereo-link click outcomes.
 */
#include "window/setup_rules.h"

#include <algorithm>

#include "model/control_ids.h"
#include "model/list_scales.h"
#include "model/model.h"
#include "model/output_configuration.h"

namespace korvan {
namespace {

constexpr int kSourceY[4] = {12, 68, 124, 178};
constexpr int kOutputY[6] = {5, 41, 77, 113, 149, 185};

}  // namespace

RoutingLine RoutingLineFor(int output, int source) {
  // Out-of-range indices fall to the nearest row; the line runs from x 0 at the source row to x 58
  // at the output row.
  const int o = std::clamp(output, 0, 5);
  const int s = std::clamp(source, 0, 3);
  return {0, kSourceY[s], 58, kOutputY[o], s};
}

SummerPictures SummerPicturesFor(int item) {
  // Items 1 to 3 show one picture and items 4 to 6 a pair; any other item shows none.
  switch (item) {
    case 1:
      return {true, false, false};
    case 2:
      return {false, true, false};
    case 3:
      return {false, false, true};
    case 4:
      return {true, true, false};
    case 5:
      return {true, false, true};
    case 6:
      return {false, true, true};
    default:
      return {};
  }
}

std::string ModeResetQuestion(int item) {
  return "Reset to " + OpModeScale.Format(item) + "?\n\nAll output-settings will be lost!!!";
}

int ChangeOperatingMode(Model& model, int item, bool userChange,
                        const std::function<bool(const std::string&)>& ask) {
  MCtrl& mode = model.Setup(mc::OpMode);
  const int current = mode.value;
  // Choosing the current mode returns before the lock check, so no popup appears.
  if (item == current) return current;
  if (ModelHost* host = model.Host(); host && host->LockState() != 0) {
    host->ShowErrorPopup("Cannot change Parameter", "Parameter is locked");
    return current;
  }
  // A user change needs a yes from ask, and a missing ask counts as no. Changes made by code skip
  // the question.
  if (userChange && !(ask && ask(ModeResetQuestion(item)))) return current;
  model.EditValue(mode, item);
  // EditValue may leave the value unchanged; ApplyOutputConfiguration runs only after a real
  // change.
  if (mode.value == current) return current;
  ApplyOutputConfiguration(model);
  return mode.value;
}

OutLinkAction OutStereoLinkClicked(bool ticked, bool userChange, int operatingMode) {
  if (!userChange) return OutLinkAction::None;
  if (!ticked) return OutLinkAction::Write0;
  // A tick in mode 0 gives Untick; other modes give Ask.
  return operatingMode == 0 ? OutLinkAction::Untick : OutLinkAction::Ask;
}

std::string OutStereoLinkLoss(int operatingMode) {
  switch (operatingMode) {
    case 1:
      return "  456";
    case 2:
      return "2 4 6";
    case 3:
      return "3456";
    default:
      return "";
  }
}

std::string InStereoLinkLoss(int item) {
  switch (item) {
    case 1:
      return "B";
    case 2:
      return "B+C";
    case 3:
      return "B+C+SUM";
    default:
      return "";
  }
}

const std::array<const char*, 4>& InStereoLinkItems() {
  static const std::array<const char*, 4> items = {"OFF", "A+B", "A+B+C", "A+B+C+SUM"};
  return items;
}

}  // namespace korvan
