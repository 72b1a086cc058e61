/*
 * Formats the strips' gain box text and decides what a typed text commits, maps a select button's
 * screen and channel to its effect, and gives the mute copy targets, colour indices and captions
 * of the ten channel strips. CommitGainBox reads typed text through GainScale::ReadStrip and falls
 * back to the current step when that fails.
 */
#include "window/strip_rules.h"

#include "model/scales.h"
#include "window/screens.h"

namespace korvan {

std::string StripGainText(int step, const NumberFormat& format) {
  return FormatGeneral(GainScale::Value(step), 3, format) + " dB";
}

GainBoxCommit CommitGainBox(const std::string& text, const std::string& remembered,
                            int currentStep, const NumberFormat& format) {
  // Leaving the box unedited commits nothing, even when its text would not parse.
  if (text == remembered) return {};
  const auto reading = GainScale::ReadStrip(text, format);
  // Unreadable text writes nothing and puts the current step's text back.
  if (!reading) return {GainBoxCommit::Restore, currentStep, StripGainText(currentStep, format)};
  // The new text is formatted from the decibels read, with the same FormatGeneral arguments as
  // StripGainText.
  return {GainBoxCommit::Write, reading->step, FormatGeneral(reading->decibels, 3, format) + " dB"};
}

SelectEffect SelectButtonEffect(int screen, int channel) {
  // Channels 4..9 are the outputs 1..6; 0..3 are A, B, C and Sum.
  const bool output = channel >= 4;
  switch (screen) {
    case kScreenXOver:
      return output ? SelectEffect::XOverOutput : SelectEffect::None;
    case kScreenEq:
    case kScreenDyn1:
    case kScreenDyn2:
      return SelectEffect::PageChannel;
    case kScreenLimiter:
      return output ? SelectEffect::LimiterOutput : SelectEffect::None;
    case kScreenShortDelay:
      return output ? SelectEffect::PressOutputs : SelectEffect::None;
    case kScreenLongDelay:
      return output ? SelectEffect::LongDelayOutputs : SelectEffect::LongDelayInputs;
    default:
      return SelectEffect::None;
  }
}

std::vector<int> MuteCopyTargets(int channel) {
  if (channel == 0) return {1, 2, 3};
  if (channel == 4) return {5, 6, 7, 8, 9};
  return {};
}

int ChannelColourIndex(int channel, int outputSource) {
  if (channel < 4) return channel < 0 ? 0 : channel;
  // An out-of-range source is clamped, so source 7 gives index 3 (green).
  return outputSource < 0 ? 0 : (outputSource > 3 ? 3 : outputSource);
}

const char* ChannelCaption(int channel) {
  static constexpr const char* kCaptions[kChannelCount] = {"A", "B", "C", "Sum", "1",
                                                           "2", "3", "4", "5", "6"};
  return channel >= 0 && channel < kChannelCount ? kCaptions[channel] : "";
}

}  // namespace korvan
