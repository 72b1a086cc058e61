/*
 * Connects each control to the scale that formats and parses its value. ScaleOf is the one routing
 * table, and both ControlValueText and ControlValueRead switch on its result, so a control is
 * shown and read through the same scale. Numeric scales take the NumberFormat from the
 * TextContext, temperature takes its unit, and delays go through the context's DelayScales. List
 * scales need only the value or the text. A control whose kind is None has no text and accepts no
 * typed value.
 */
#include "model/control_text.h"

#include "model/control_ids.h"
#include "model/list_scales.h"
#include "model/modul.h"
#include "model/scales.h"

namespace korvan {

ScaleKind ScaleOf(int modix, int mcix) {
  // Setup controls are matched on their own indices. A setup control not listed here, such as
  // Select or the link switches, has no scale.
  if (modix == kSetupModix) {
    switch (mcix) {
      case mc::Summer:
        return ScaleKind::Summer;
      case mc::ABSource:
        return ScaleKind::ABSource;
      case mc::OpMode:
        return ScaleKind::OpMode;
      case mc::InStereoLink:
        return ScaleKind::InStereoLink;
      case mc::Temperature:
        return ScaleKind::Temperature;
      case mc::DelayUnit:
        return ScaleKind::DelayUnit;
      case mc::SumGainA:
      case mc::SumGainB:
      case mc::SumGainC:
        return ScaleKind::Gain;
      default:
        return ScaleKind::None;
    }
  }
  const bool output = modix >= kFirstOutputModix && modix < kFirstOutputModix + kOutputCount;
  const bool input = modix >= kFirstInputModix && modix < kFirstInputModix + kInputCount;
  // Only input and output modules carry scaled channel controls; any other module gets None.
  if (!input && !output) return ScaleKind::None;
  // EQ band controls are classified by their offset from EqFreq(0) modulo five, in the order
  // frequency, Q, gain, kind, slope. Offset 7 gives index 2, the gain scale.
  if (mcix >= mc::EqFreq(0) && mcix <= mc::EqSlope(mc::kEqBands - 1)) {
    constexpr ScaleKind band[] = {ScaleKind::Frequency, ScaleKind::Q, ScaleKind::Gain,
                                  ScaleKind::EqKind, ScaleKind::EqSlope};
    return band[(mcix - mc::EqFreq(0)) % 5];
  }
  // This table is reached for inputs and outputs alike. The dynamic EQ reuses the band EQ scales,
  // and Level shares the gain scale.
  switch (mcix) {
    case mc::Level:
    case mc::DynEqGain:
      return ScaleKind::Gain;
    case mc::LongDelay:
      return ScaleKind::LongDelay;
    case mc::DynAttack:
      return ScaleKind::Attack;
    case mc::DynRelease:
      return ScaleKind::Release;
    case mc::DynRatio:
      return ScaleKind::Ratio;
    case mc::DynThreshold:
      return ScaleKind::DynThreshold;
    case mc::DynEqFreq:
      return ScaleKind::Frequency;
    case mc::DynEqQ:
      return ScaleKind::Q;
    case mc::DynEqKind:
      return ScaleKind::EqKind;
    case mc::DynEqSlope:
      return ScaleKind::EqSlope;
    default:
      // Controls not matched here, on/off switches such as Mute among them, go on to the
      // output-only table.
      break;
  }
  // An input control that reaches this point has no scale. Filters, limiter, routing, phase and
  // short delay are looked up only for outputs.
  if (!output) return ScaleKind::None;
  switch (mcix) {
    case mc::BandName:
      return ScaleKind::BandName;
    case mc::Routing:
      return ScaleKind::Routing;
    case mc::HPType:
      return ScaleKind::HPType;
    case mc::LPType:
      return ScaleKind::LPType;
    // Both filter frequencies use the EQ frequency scale, and LimitRelease shares the dynamics
    // release scale.
    case mc::HPFreq:
    case mc::LPFreq:
      return ScaleKind::Frequency;
    case mc::LimitThreshold:
      return ScaleKind::LimiterThreshold;
    case mc::LimitRelease:
      return ScaleKind::Release;
    case mc::Phase:
      return ScaleKind::Phase;
    case mc::ShortDelay:
      return ScaleKind::ShortDelay;
    default:
      return ScaleKind::None;
  }
}

// None gives an empty string, which ValueText in image_diff.cpp treats as the cue to show On/Off
// or the plain number.
std::string ControlValueText(int modix, int mcix, int value, const TextContext& context) {
  const NumberFormat& f = context.format;
  switch (ScaleOf(modix, mcix)) {
    case ScaleKind::None:
      return {};
    case ScaleKind::Gain:
      return GainScale::Format(value, f);
    case ScaleKind::Frequency:
      return FrequencyScale::Format(value, f);
    case ScaleKind::Q:
      return QScale::Format(value, f);
    case ScaleKind::Attack:
      return AttackScale::Format(value, f);
    case ScaleKind::Release:
      return ReleaseScale::Format(value, f);
    case ScaleKind::DynThreshold:
      return DynThresholdScale::Format(value, f);
    case ScaleKind::LimiterThreshold:
      return LimiterThresholdScale::Format(value, f);
    case ScaleKind::Ratio:
      // Ratio and phase are formatted without the NumberFormat, like the list scales below.
      return RatioScale::Format(value);
    case ScaleKind::Phase:
      return PhaseScale::Format(value);
    case ScaleKind::Temperature:
      // The same stored step reads differently depending on context.delayUnit.
      return TemperatureScale::Format(value, context.delayUnit);
    case ScaleKind::LongDelay:
      return context.delays.FormatLongDelay(value);
    case ScaleKind::ShortDelay:
      return context.delays.FormatShortDelay(value);
    case ScaleKind::Summer:
      return SummerScale.Format(value);
    case ScaleKind::ABSource:
      return ABSourceScale.Format(value);
    case ScaleKind::OpMode:
      return OpModeScale.Format(value);
    case ScaleKind::InStereoLink:
      return InStereoLinkScale.Format(value);
    case ScaleKind::DelayUnit:
      return DelayUnitScale.Format(value);
    case ScaleKind::Routing:
      return RoutingScale.Format(value);
    case ScaleKind::BandName:
      return BandNameScale.Format(value);
    case ScaleKind::HPType:
      return HPTypeScale.Format(value);
    case ScaleKind::LPType:
      return LPTypeScale.Format(value);
    case ScaleKind::EqKind:
      return EqKindScale.Format(value);
    case ScaleKind::EqSlope:
      return EqSlopeScale.Format(value);
  }
  return {};
}

std::optional<int> ControlValueRead(int modix, int mcix, std::string_view text,
                                    const TextContext& context) {
  // The text is copied because its sign may be rewritten before parsing.
  std::string typed(text);
  static constexpr std::string_view kMinusSign = "\xE2\x88\x92";
  // Only a sign that follows leading spaces and tabs is replaced: two spaces, kMinusSign, then 3
  // becomes "  -3". An all-blank text finds npos and is left as it is.
  const size_t first = typed.find_first_not_of(" \t");
  if (first != std::string::npos && typed.compare(first, kMinusSign.size(), kMinusSign) == 0)
    typed = typed.substr(0, first) + "-" + typed.substr(first + kMinusSign.size());
  const NumberFormat& f = context.format;
  switch (ScaleOf(modix, mcix)) {
    case ScaleKind::None:
      // A control without a scale rejects every text, so typing never changes it.
      return std::nullopt;
    case ScaleKind::Gain:
      return GainScale::Read(typed, f);
    case ScaleKind::Frequency:
      return FrequencyScale::Read(typed, f);
    case ScaleKind::Q:
      return QScale::Read(typed, f);
    case ScaleKind::Attack:
      return AttackScale::Read(typed, f);
    case ScaleKind::Release:
      return ReleaseScale::Read(typed, f);
    case ScaleKind::DynThreshold:
      return DynThresholdScale::Read(typed, f);
    case ScaleKind::LimiterThreshold:
      return LimiterThresholdScale::Read(typed, f);
    case ScaleKind::Ratio:
      return RatioScale::Read(typed);
    case ScaleKind::Phase:
      return PhaseScale::Read(typed);
    case ScaleKind::Temperature:
      return TemperatureScale::Read(typed, context.delayUnit);
    case ScaleKind::LongDelay:
      // Both delay kinds are parsed by the same DelayScales that formatted them, and differ only
      // in the DelayKind passed.
      return context.delays.ReadDelay(typed, DelayKind::Long);
    case ScaleKind::ShortDelay:
      return context.delays.ReadDelay(typed, DelayKind::Short);
    case ScaleKind::Summer:
      return SummerScale.Read(typed);
    case ScaleKind::ABSource:
      return ABSourceScale.Read(typed);
    case ScaleKind::OpMode:
      return OpModeScale.Read(typed);
    case ScaleKind::InStereoLink:
      return InStereoLinkScale.Read(typed);
    case ScaleKind::DelayUnit:
      return DelayUnitScale.Read(typed);
    case ScaleKind::Routing:
      return RoutingScale.Read(typed);
    case ScaleKind::BandName:
      return BandNameScale.Read(typed);
    case ScaleKind::HPType:
      return HPTypeScale.Read(typed);
    case ScaleKind::LPType:
      return LPTypeScale.Read(typed);
    case ScaleKind::EqKind:
      return EqKindScale.Read(typed);
    case ScaleKind::EqSlope:
      return EqSlopeScale.Read(typed);
  }
  return std::nullopt;
}

}  // namespace korvan
