// The screens of bindings: which parameter each window control reaches, and which bindings are
// attached while a page is shown.

#include "window/screens.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/model_fixture.h"

namespace korvan::test {
namespace {

// Fixture over the test model: every refresh any binding asks for is recorded in shown as
// "control@modix=value", so a test can compare exactly which controls were redrawn, and with what.
class ScreensTest : public ModelTest {
 protected:
  void SetUp() override {
    // The same recorder is registered for each RefreshKind from 0 up to GainText, so no kind in
    // that range goes unrecorded.
    for (int k = 0; k <= static_cast<int>(RefreshKind::GainText); ++k)
      screens.SetRefresh(static_cast<RefreshKind>(k), [this](BRWin& b, int v) {
        shown.push_back(b.control + "@" + std::to_string(b.modix) + "=" + std::to_string(v));
      });
    model.ProcessChanges();  // the start-up redisplay of strips and routing
    // Clearing after the start-up pass means a test sees only the refreshes its own steps cause.
    shown.clear();
  }
  Screens screens{model};
  std::vector<std::string> shown;
};

TEST_F(ScreensTest, StartShowsEveryStripAndRoutingControlOnce) {
  // A second Screens over the same model counts only fader and combo/page refreshes; the next
  // ProcessChanges gives it its own start-up pass.
  Screens fresh(model);
  int count = 0;
  fresh.SetRefresh(RefreshKind::Fader, [&](BRWin&, int) { ++count; });
  fresh.SetRefresh(RefreshKind::ComboAndPage, [&](BRWin&, int) { ++count; });
  model.ProcessChanges();
  EXPECT_EQ(count, 16);  // ten faders, six routing boxes
  EXPECT_EQ(fresh.CurrentScreen, kScreenRouting);
}

TEST_F(ScreensTest, ShowingAPageAttachesItsScreenAndDetachesTheLastOne) {
  screens.ShowScreen(kScreenEq, 7);  // output 3
  // Each EQ binding is attached both ways: it carries the page's modix, and the control it edits
  // points back at it.
  for (int i = 0; i < screens.screen(kScreenEq).count(); ++i) {
    EXPECT_EQ(screens.binding(kScreenEq, i).modix, 7);
    EXPECT_EQ(C(7, screens.binding(kScreenEq, i).mcix).binding, &screens.binding(kScreenEq, i));
  }
  EXPECT_EQ(shown.size(), 24u);  // every EQ binding shows its value once when attached

  // Showing another page detaches every EQ binding: controls of modix 7 lose their binding pointer
  // and the binding loses its param.
  screens.ShowScreen(kScreenDyn1, 2);
  EXPECT_EQ(C(7, mc::EqGain(0)).binding, nullptr);
  EXPECT_EQ(C(7, mc::EqOn).binding, nullptr);
  EXPECT_EQ(screens.binding(kScreenEq, 0).param, nullptr);
  EXPECT_EQ(C(2, mc::DynEqGain).binding, &screens.binding(kScreenDyn1, 1));
  EXPECT_EQ(screens.CurrentScreen, kScreenDyn1);
}

TEST_F(ScreensTest, AChangeForAChannelThePageDoesNotShowReachesNoControl) {
  screens.ShowScreen(kScreenEq, 5);
  shown.clear();
  // Modix 8 is not the shown channel 5, so the value is stored but no control is refreshed.
  ASSERT_TRUE(model.ApplyReceivedEntry(8, mc::EqGain(2), 100));
  model.ProcessChanges();
  EXPECT_EQ(C(8, mc::EqGain(2)).value, 100);
  EXPECT_TRUE(shown.empty());

  ASSERT_TRUE(model.ApplyReceivedEntry(5, mc::EqGain(2), 90));
  model.ProcessChanges();
  // EqGain(2) is shown by ImgBand3, and that is the only control refreshed.
  EXPECT_EQ(shown, std::vector<std::string>{"ImgBand3@5=90"});
}

TEST_F(ScreensTest, ControlsReachTheirBindings) {
  // Fader 2 (output 2) at track-bar position 100 edits module 6 control 2 to 200.
  BRWin* fader2 = screens.BindingOf("Fader2");
  ASSERT_NE(fader2, nullptr);
  // Position 100 is passed as 300 - 100 = 200, which becomes the Level value as it is.
  fader2->Edit(300 - 100);
  EXPECT_EQ(C(6, mc::Level).value, 200);
  // Fader2 and OutEdit2 share one binding, so both edit the same parameter.
  EXPECT_EQ(screens.BindingOf("OutEdit2"), fader2);

  // Bindings that reach their parameter with no page shown, as control name to (modix, control
  // index).
  const std::map<std::string, std::pair<int, int>> fixed = {
      {"MuteSum", {4, mc::Mute}},       {"Out6", {10, mc::Select}},
      {"Routing4", {8, mc::Routing}},   {"ImgX3", {6, mc::HPFreq}},
      {"ImgX12", {10, mc::LPFreq}},     {"ThresSpin2", {6, mc::LimitThreshold}},
      {"PhaseSpin6", {10, mc::Phase}},  {"DelaySpinSum", {4, mc::LongDelay}},
      {"cbInDelOn3", {3, mc::DelayOn}}, {"CSpinBgain", {0, mc::SumGainB}},
      {"OpMode", {0, mc::OpMode}},
  };
  for (const auto& [name, where] : fixed) {
    BRWin* b = screens.BindingOf(name);
    ASSERT_NE(b, nullptr) << name;
    EXPECT_EQ(b->param, &C(where.first, where.second)) << name;
  }
  for (const char* none : {"cbEqOn", "EqdB", "cbTempCorr", "CbDelayUnit", "Nothing"})
    EXPECT_EQ(screens.BindingOf(none), nullptr) << none;
}

TEST_F(ScreensTest, EqFieldsFollowTheSelectedBandAndRetargetMovesQSlopeAndType) {
  screens.ShowScreen(kScreenEq, 9);
  // The selected band picks which band the named EQ fields edit; RetargetBand then moves the modix
  // 9 bindings to band 4.
  screens.SetEqSelectedBand(4);
  screens.RetargetBand(9, 4);
  EXPECT_EQ(screens.BindingOf("EqGainSpin")->param, &C(9, mc::EqGain(4)));
  EXPECT_EQ(screens.BindingOf("EqFreq")->param, &C(9, mc::EqFreq(4)));
  EXPECT_EQ(screens.BindingOf("EqQ")->param, &C(9, mc::EqQ(4)));
  EXPECT_EQ(screens.binding(kScreenEq, 22).param, &C(9, mc::EqSlope(4)));
  EXPECT_EQ(screens.BindingOf("EqKind")->param, &C(9, mc::EqKind(4)));
  // Band 0's Q control keeps no binding once the fields moved to band 4.
  EXPECT_EQ(C(9, mc::EqQ(0)).binding, nullptr);
}

TEST_F(ScreensTest, AnEditThroughADetachedBindingChangesNothingAndSaysSo) {
  BRWin* q = screens.BindingOf("EqQ");  // the EQ page is not shown
  // With the EQ page not shown, EqQ has no parameter: the edit changes no value and puts up one
  // message box naming modix, mcix and control name.
  q->Edit(5);
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0], "No pmcw, modix 15, mcix 20, Name EqQ");
}

TEST_F(ScreensTest, RefreshGuardRestoresTheFlag) {
  {
    RefreshGuard g(screens);
    EXPECT_TRUE(screens.Refreshing);
    {
      // The inner guard restores the flag it found, which is still set; only the outer guard
      // clears it.
      RefreshGuard inner(screens);
    }
    EXPECT_TRUE(screens.Refreshing);
  }
  EXPECT_FALSE(screens.Refreshing);
}

}  // namespace
}  // namespace korvan::test
