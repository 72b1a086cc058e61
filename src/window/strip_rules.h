#pragma once
// The channel strips' rules without their widgets: the gain box's text and what a typed text
// commits, the select buttons' effect on each page, the Shift-click copies of the mute boxes.

#include <optional>
#include <string>
#include <vector>

#include "model/number_text.h"

namespace korvan {

inline constexpr int kChannelCount = 10;  // A, B, C, Sum, 1..6; channel c is module c + 1
inline constexpr int kFaderTop = 300;     // track-bar position p shows step 300 - p

// The gain box's text for a level step: "0 dB", "1.5 dB", "-12.3 dB".
std::string StripGainText(int step, const NumberFormat& format);

// What leaving the gain box does with its text. remembered is the text it had when entered.
struct GainBoxCommit {
  enum Kind { Unchanged, Restore, Write } kind = Unchanged;
  int step = 0;      // Write: the step to write (and the fader's position is 300 - step)
  std::string text;  // Restore and Write: the box's new text
};
GainBoxCommit CommitGainBox(const std::string& text, const std::string& remembered,
                            int currentStep, const NumberFormat& format);

// What a select button does before it writes 1 through its binding, by the screen shown.
enum class SelectEffect {
  None,
  PageChannel,        // EQ, Dyn 1, Dyn 2: the channel becomes the page's channel
  XOverOutput,        // X-Over: the output becomes the page's output (its handles opaque)
  LimiterOutput,      // Limiter: the output becomes the page's output
  PressOutputs,       // Short Delay: inputs released, outputs pressed
  LongDelayInputs,    // Long Delay: inputs pressed, outputs released, the input delays shown
  LongDelayOutputs,   // Long Delay: inputs released, outputs pressed, the output delays shown
};
SelectEffect SelectButtonEffect(int currentScreen, int channel);

// The channels a Shift-click on a mute box copies its state to ("Mute*" of A and of 1).
std::vector<int> MuteCopyTargets(int channel);

// The channel colour code: red, yellow, blue, green for A, B, C, Sum (and the outputs they feed),
// black as a fifth entry the graphs do not use.
struct Rgb {
  int r, g, b;
};
inline constexpr Rgb kChannelColours[5] = {{255, 0, 0}, {255, 255, 0}, {0, 0, 255}, {0, 128, 0}, {0, 0, 0}};
// A channel's colour index: its own for an input, its source (routing, clamped to 0..3) for an
// output.
int ChannelColourIndex(int channel, int outputSource);

// The strip captions: "A", "B", "C", "Sum", "1".."6", and the component-name suffixes.
const char* ChannelCaption(int channel);

}  // namespace korvan
