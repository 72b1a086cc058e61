// The routing picture, the operating-mode change and the stereo-link warnings.

#include "window/setup_rules.h"

#include <gtest/gtest.h>

#include "support/model_fixture.h"

namespace korvan::test {
namespace {

TEST(SetupRules, RoutingLinesRunFromTheSourceToTheOutputRow) {
  struct Case {
    int output, source, y0, y1;
  } cases[] = {{0, 0, 12, 5}, {1, 1, 68, 41}, {3, 2, 124, 113}, {5, 3, 178, 185}, {2, 9, 178, 77}};
  for (const Case& c : cases) {
    const RoutingLine l = RoutingLineFor(c.output, c.source);
    EXPECT_EQ(l.x0, 0);
    EXPECT_EQ(l.x1, 58);
    EXPECT_EQ(l.y0, c.y0) << c.output;
    EXPECT_EQ(l.y1, c.y1) << c.output;
    // The colour is the source, but never above 3.
    EXPECT_EQ(l.colour, c.source > 3 ? 3 : c.source);
  }
}

TEST(SetupRules, SummerPicturesFollowTheItem) {
  const SummerPictures expected[7] = {
      {false, false, false}, {true, false, false}, {false, true, false}, {false, false, true},
      {true, true, false},   {true, false, true},  {false, true, true}};
  // Items 0 to 3 show none or one of the three pictures, items 4 to 6 two of them.
  for (int i = 0; i < 7; ++i) EXPECT_EQ(SummerPicturesFor(i), expected[i]) << i;
}

TEST(SetupRules, StereoLinkLossTexts) {
  EXPECT_EQ(OutStereoLinkLoss(0), "");
  EXPECT_EQ(OutStereoLinkLoss(1), "  456");
  EXPECT_EQ(OutStereoLinkLoss(2), "2 4 6");
  EXPECT_EQ(OutStereoLinkLoss(3), "3456");
  EXPECT_EQ(InStereoLinkLoss(0), "");
  EXPECT_EQ(InStereoLinkLoss(1), "B");
  EXPECT_EQ(InStereoLinkLoss(2), "B+C");
  EXPECT_EQ(InStereoLinkLoss(3), "B+C+SUM");
  EXPECT_STREQ(InStereoLinkItems()[3], "A+B+C+SUM");
}

TEST(SetupRules, OutStereoLinkTicks) {
  // Only when both flags are true does a click do something: with a loss of 0 the box unticks,
  // with a loss of 2 it asks.
  EXPECT_EQ(OutStereoLinkClicked(true, true, 0), OutLinkAction::Untick);
  EXPECT_EQ(OutStereoLinkClicked(true, true, 2), OutLinkAction::Ask);
  // With only the second flag true, a loss of 2 writes 0 without asking.
  EXPECT_EQ(OutStereoLinkClicked(false, true, 2), OutLinkAction::Write0);
  EXPECT_EQ(OutStereoLinkClicked(true, false, 2), OutLinkAction::None);
  EXPECT_EQ(OutStereoLinkClicked(true, false, 0), OutLinkAction::None);
}

class ModeChangeTest : public ModelTest {
 protected:
  // Runs the mode change with a question callback that records each text and gives a fixed answer,
  // then processes changes; returns the mode the box shows.
  int Change(int item, bool user = true, bool yes = true) {
    const int shown = ChangeOperatingMode(model, item, user, [&](const std::string& q) {
      questions.push_back(q);
      return yes;
    });
    model.ProcessChanges();
    return shown;
  }
  std::vector<std::string> questions;
};

TEST_F(ModeChangeTest, TheSameModeAsksNothingAndChangesNothing) {
  // Picking the mode already set asks nothing and leaves output settings alone.
  const int mode = C(0, mc::OpMode).value;
  C(5, mc::LongDelay).value = 100;
  EXPECT_EQ(Change(mode), mode);
  EXPECT_TRUE(questions.empty());
  EXPECT_EQ(C(5, mc::LongDelay).value, 100);
}

TEST_F(ModeChangeTest, ALockedUnitRefusesWithoutAsking) {
  host.lock = 1;
  // With the unit locked, a popup refuses the change and the box keeps mode 1 without a question.
  EXPECT_EQ(Change(3), 1);
  EXPECT_TRUE(questions.empty());
  ASSERT_EQ(host.popups.size(), 1u);
  EXPECT_EQ(host.popups[0], "Cannot change Parameter / Parameter is locked");
  EXPECT_EQ(C(0, mc::OpMode).value, 1);
}

TEST_F(ModeChangeTest, DecliningKeepsEverything) {
  C(5, mc::LongDelay).value = 100;
  // Declining the one question keeps the mode and every output setting.
  EXPECT_EQ(Change(3, true, false), 1);
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0], "Reset to LH LH LH?\n\nAll output-settings will be lost!!!");
  EXPECT_EQ(C(0, mc::OpMode).value, 1);
  EXPECT_EQ(C(5, mc::LongDelay).value, 100);
}

TEST_F(ModeChangeTest, LhLhLhResetsTheOutputs) {
  C(5, mc::LongDelay).value = 100;
  C(7, mc::EqGain(2)).value = 170;
  C(8, mc::LimitThreshold).value = 10;
  // Accepting LH LH LH sets the three links, gives modix 7 and 8 their band names, mutes outputs 5
  // to 10 and resets delay, EQ gain and limiter threshold.
  EXPECT_EQ(Change(3), 3);
  EXPECT_EQ(C(0, mc::OpMode).value, 3);
  EXPECT_EQ(C(0, mc::InStereoLink).value, 2);
  EXPECT_EQ(C(0, mc::OutStereoLink).value, 1);
  EXPECT_EQ(C(0, mc::XOverLink).value, 1);
  EXPECT_EQ(C(7, mc::BandName).value, 23);
  EXPECT_EQ(C(8, mc::BandName).value, 27);
  for (int m = 5; m <= 10; ++m) EXPECT_EQ(C(m, mc::Mute).value, 1) << m;
  EXPECT_EQ(C(5, mc::LongDelay).value, 0);
  EXPECT_EQ(C(7, mc::EqGain(2)).value, 150);
  EXPECT_EQ(C(8, mc::LimitThreshold).value, 240);
}

TEST_F(ModeChangeTest, MonoLeavesBothStereoLinksOff) {
  // With user false nothing is asked; mono sets both stereo links to 0 and the crossover link to
  // 1.
  EXPECT_EQ(Change(0, false), 0);  // from the parameter: nothing is asked
  EXPECT_TRUE(questions.empty());
  EXPECT_EQ(C(0, mc::InStereoLink).value, 0);
  EXPECT_EQ(C(0, mc::OutStereoLink).value, 0);
  EXPECT_EQ(C(0, mc::XOverLink).value, 1);
}

}  // namespace
}  // namespace korvan::test
