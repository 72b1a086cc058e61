/*
 * Turns a module index and a control index into the words the user reads. ChannelName names the
 * module by its index range, ControlName picks the setup or channel table, and ParameterCaption
 * joins the two. EQ band controls are decoded by arithmetic rather than listed one by one. An
 * index no table knows still gets a text carrying its number, so no function here returns an empty
 * name.
 */
#include "model/control_names.h"

#include "model/control_ids.h"
#include "model/modul.h"

namespace korvan {

std::string ChannelName(int modix) {
  static const char* const kInputs[] = {"A", "B", "C", "Sum"};
  if (modix == kSetupModix) return "Setup";
  // An input is named by its offset into kInputs, so an offset of 3 gives "Input Sum".
  if (modix >= kFirstInputModix && modix < kFirstInputModix + kInputCount)
    return std::string("Input ") + kInputs[modix - kFirstInputModix];
  // Outputs are numbered from 1: kFirstOutputModix + 2 gives "Output 3".
  if (modix >= kFirstOutputModix && modix < kFirstOutputModix + kOutputCount)
    return "Output " + std::to_string(modix - kFirstOutputModix + 1);
  return "Misc";
}

namespace {

std::string SetupControlName(int mcix) {
  switch (mcix) {
    case mc::Select:
      return "selected channel";
    case mc::Summer:
      return "Summer";
    case mc::ABSource:
      return "A/B Source";
    case mc::OpMode:
      return "Out Configuration";
    case mc::OutStereoLink:
      return "Out Stereo Link";
    case mc::InStereoLink:
      return "In Stereo Link";
    case mc::DelayLink:
      return "Stack Link";
    case mc::XOverLink:
      return "X-Over Link";
    case mc::TempCorrection:
      return "Temperature Correction";
    case mc::Temperature:
      return "Temperature";
    case mc::DelayUnit:
      return "Temperature Unit";
    case mc::MuteOutsAtPowerOn:
      return "Mute Outputs at Power On";
    case mc::SumGainA:
      return "Sum gain A";
    case mc::SumGainB:
      return "Sum gain B";
    case mc::SumGainC:
      return "Sum gain C";
    default:
      // An unnamed setup control is shown as "Setup" followed by its index.
      return "Setup " + std::to_string(mcix);
  }
}

std::string ChannelControlName(int mcix) {
  // EQ band controls are named from their offset k past EqFreq(0), five controls per band: k = 12
  // gives band 12 / 5 + 1 = 3 and field kBand[12 % 5], so "EQ 3 gain".
  if (mcix >= mc::EqFreq(0) && mcix <= mc::EqSlope(mc::kEqBands - 1)) {
    static const char* const kBand[] = {"frequency", "Q", "gain", "kind", "slope"};
    const int k = mcix - mc::EqFreq(0);
    return "EQ " + std::to_string(k / 5 + 1) + " " + kBand[k % 5];
  }
  switch (mcix) {
    case mc::Select:
      return "select";
    case mc::Level:
      return "gain";
    case mc::Mute:
      return "mute";
    case mc::DelayOn:
      return "delay on";
    case mc::LongDelay:
      return "delay";
    case mc::EqOn:
      return "EQ on";
    case mc::EqBandsShown:
      return "EQ bands";
    case mc::EqSelectedBand:
      return "selected EQ band";
    case mc::DynAttack:
      return "dyn attack";
    case mc::DynRelease:
      return "dyn release";
    case mc::DynRatio:
      return "dyn ratio";
    case mc::DynThreshold:
      return "dyn threshold";
    case mc::DynEqOn:
      return "dyn EQ on";
    case mc::DynEqFreq:
      return "dyn EQ frequency";
    case mc::DynEqQ:
      return "dyn EQ Q";
    case mc::DynEqGain:
      return "dyn EQ gain";
    case mc::DynEqKind:
      return "dyn EQ kind";
    case mc::DynEqSlope:
      return "dyn EQ slope";
    case mc::BandName:
      return "band name";
    case mc::Routing:
      return "routing";
    case mc::HPType:
      return "high-pass type";
    case mc::HPFreq:
      return "high-pass frequency";
    case mc::LPType:
      return "low-pass type";
    case mc::LPFreq:
      return "low-pass frequency";
    case mc::LimitOn:
      return "limiter on";
    case mc::LimitThreshold:
      return "limiter threshold";
    case mc::LimitRelease:
      return "limiter release";
    case mc::InvPolarity:
      return "polarity";
    case mc::Phase:
      return "phase";
    case mc::ShortDelay:
      return "short delay";
    default:
      // An unlisted channel control is named "control" and its index, the same form the misc
      // module uses.
      return "control " + std::to_string(mcix);
  }
}

}  // namespace

std::string ControlName(int modix, int mcix) {
  // Setup has its own table and misc gets only the index. Every other index, inputs and outputs
  // alike, shares the channel table.
  if (modix == kSetupModix) return SetupControlName(mcix);
  if (modix == kMiscModix) return "control " + std::to_string(mcix);
  return ChannelControlName(mcix);
}

std::string ParameterCaption(int modix, int mcix) {
  // Setup captions leave out the channel ("Out Configuration"). Other captions join the two, so
  // "Output 3" and "gain" give "Output 3 gain".
  if (modix == kSetupModix) return ControlName(modix, mcix);
  return ChannelName(modix) + " " + ControlName(modix, mcix);
}

}  // namespace korvan
