// The strips' gain box, select buttons and mute copies.

#include "window/strip_rules.h"

#include <gtest/gtest.h>

#include "window/screens.h"

namespace korvan::test {
namespace {

TEST(StripRules, GainBoxCommits) {
  const NumberFormat point{'.'}, comma{','};
  struct Case {
    const char* text;
    NumberFormat format;
    GainBoxCommit::Kind kind;
    int step;
    const char* shown;
  } cases[] = {
      {"0.7", point, GainBoxCommit::Write, 157, "0.7 dB"},
      {"-20", point, GainBoxCommit::Write, 0, "-15 dB"},
      {"3,5", point, GainBoxCommit::Write, 185, "3.5 dB"},
      {"3.5 dB", comma, GainBoxCommit::Write, 185, "3,5 dB"},
      {" 12.34dB", point, GainBoxCommit::Write, 273, "12.3 dB"},
      {"-0.04", point, GainBoxCommit::Write, 150, "-0.04 dB"},
      {"abc", point, GainBoxCommit::Restore, 170, "2 dB"},
      {"", point, GainBoxCommit::Restore, 170, "2 dB"},
  };
  for (const Case& c : cases) {
    // Arguments are the typed text, the box's current text, the current step 170 and the number
    // format. Step is 150 plus ten per dB: "0.7" gives 157, " 12.34dB" gives 273 shown as "12.3
    // dB", and "-20" clamps to step 0, shown as "-15 dB".
    const GainBoxCommit r = CommitGainBox(c.text, "2 dB", 170, c.format);
    EXPECT_EQ(r.kind, c.kind) << c.text;
    EXPECT_EQ(r.step, c.step) << c.text;
    // Either separator is read and unit text and spaces are skipped, but the shown text uses the
    // format's separator.
    EXPECT_EQ(r.text, c.shown) << c.text;
  }
  // Text equal to what the box showed gives Unchanged rather than a write.
  EXPECT_EQ(CommitGainBox("2 dB", "2 dB", 170, point).kind, GainBoxCommit::Unchanged);
}

TEST(StripRules, GainTextIsGeneralFormatWithThreeDigits) {
  // The text is (step - 150) / 10 dB in up to three digits, with no trailing zero: 27 gives -12.3
  // dB, 300 gives 15 dB.
  EXPECT_EQ(StripGainText(150, {'.'}), "0 dB");
  EXPECT_EQ(StripGainText(165, {'.'}), "1.5 dB");
  EXPECT_EQ(StripGainText(27, {'.'}), "-12.3 dB");
  EXPECT_EQ(StripGainText(300, {','}), "15 dB");
}

TEST(StripRules, SelectButtonsDependOnThePageShown) {
  using E = SelectEffect;
  struct Case {
    int screen;
    E input, output;
  } cases[] = {
      {kScreenXOver, E::None, E::XOverOutput},
      {kScreenEq, E::PageChannel, E::PageChannel},
      {kScreenDyn2, E::PageChannel, E::PageChannel},
      {kScreenLimiter, E::None, E::LimiterOutput},
      {kScreenShortDelay, E::None, E::PressOutputs},
      {kScreenLongDelay, E::LongDelayInputs, E::LongDelayOutputs},
      {kScreenRouting, E::None, E::None},
      {kScreenDisplay, E::None, E::None},
  };
  for (const Case& c : cases) {
    // Channel 3 stands for an input strip and 4 for an output strip, so each page is checked for
    // both kinds.
    EXPECT_EQ(SelectButtonEffect(c.screen, 3), c.input) << c.screen;
    EXPECT_EQ(SelectButtonEffect(c.screen, 4), c.output) << c.screen;
  }
}

TEST(StripRules, ShiftClickCopiesFromTheFirstInputAndTheFirstOutputOnly) {
  // Only channel 0 copies to inputs 1 to 3, and only channel 4 copies to outputs 5 to 9; every
  // other channel copies to none.
  EXPECT_EQ(MuteCopyTargets(0), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(MuteCopyTargets(4), (std::vector<int>{5, 6, 7, 8, 9}));
  EXPECT_TRUE(MuteCopyTargets(1).empty());
  EXPECT_TRUE(MuteCopyTargets(9).empty());
}

TEST(StripRules, ColourIndexIsTheInputOrTheOutputsSource) {
  // Channels 0 to 3 take their own colour; outputs take their source's, and a source above 3 is
  // drawn as 3.
  EXPECT_EQ(ChannelColourIndex(2, 0), 2);
  EXPECT_EQ(ChannelColourIndex(3, 1), 3);
  EXPECT_EQ(ChannelColourIndex(4, 1), 1);
  EXPECT_EQ(ChannelColourIndex(9, 3), 3);
  EXPECT_EQ(ChannelColourIndex(9, 7), 3);  // a damaged routing value never leaves the table
}

}  // namespace
}  // namespace korvan::test
