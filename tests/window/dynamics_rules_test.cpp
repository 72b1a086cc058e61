// The Dyn 2 and limiter transfer curves, and the pages' meter channels.

#include "window/dynamics_rules.h"

#include <gtest/gtest.h>

#include "link/status_monitor.h"

namespace korvan::test {
namespace {

using Points = std::vector<CurvePoint>;

TEST(DynamicsRules, Dyn2Curves) {
  const Points diagonal = {{0, 179}, {179, 0}};
  // No dynamic EQ gain: only the coloured diagonal, whatever threshold and ratio.
  TransferCurve flat = Dyn2Curve(150, 300, 15);
  EXPECT_TRUE(flat.grey.empty());
  EXPECT_EQ(flat.curve, diagonal);

  // +6 dB, -30 dB, 2:1: K = -42 dB.
  TransferCurve boost = Dyn2Curve(210, 300, 5);
  EXPECT_EQ(boost.grey, diagonal);
  EXPECT_EQ(boost.curve, (Points{{-1, 168}, {95, 72}, {119, 60}, {179, 0}}));
  // The threshold at 0 dB ends the boost at the knee.
  EXPECT_EQ(Dyn2Curve(210, 600, 5).curve, (Points{{-1, 168}, {155, 12}, {179, 0}}));

  // -6 dB cut, -30 dB, 2:1: K = -30 + 12 = -18 dB.
  EXPECT_EQ(Dyn2Curve(90, 300, 5).curve, (Points{{-1, 180}, {119, 60}, {143, 48}, {179, 12}}));
  EXPECT_EQ(Dyn2Curve(90, 600, 5).curve, (Points{{-1, 180}, {179, 0}}));
  // "INF" is 100:1: K lies just past G above T.
  EXPECT_EQ(Dyn2Curve(90, 300, 15).curve.at(2), (CurvePoint{131, 60}));
}

TEST(DynamicsRules, LimiterCurves) {
  TransferCurve zero = LimiterCurve(240);
  EXPECT_TRUE(zero.grey.empty());
  EXPECT_EQ(zero.curve, (Points{{0, 179}, {179, 0}}));
  TransferCurve lowest = LimiterCurve(0);
  EXPECT_EQ(lowest.grey, (Points{{59, 120}, {179, 0}}));
  EXPECT_EQ(lowest.curve, (Points{{0, 179}, {59, 120}, {179, 120}}));
  EXPECT_EQ(LimiterCurve(121).curve, (Points{{0, 179}, {119, 60}, {179, 60}}));
}

TEST(DynamicsRules, MeterChannels) {
  EXPECT_EQ(Dyn2MeterChannel(true, 7), 7);
  EXPECT_EQ(Dyn2MeterChannel(false, 7), kMeterHidden);
  EXPECT_EQ(LimiterMeterChannel(true, 3, true), 3);
  EXPECT_EQ(LimiterMeterChannel(true, 3, false), kLimiterOff);
  EXPECT_EQ(LimiterMeterChannel(false, 3, true), kMeterHidden);
}

TEST(DynamicsRules, OnlyTheUsersEditOfAnotherRowSelectsIt) {
  EXPECT_EQ(LimiterSelectionAfter(3, 0, true), 3);
  EXPECT_EQ(LimiterSelectionAfter(3, 0, false), std::nullopt);
  EXPECT_EQ(LimiterSelectionAfter(3, 3, true), std::nullopt);
}

}  // namespace
}  // namespace korvan::test
