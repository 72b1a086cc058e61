// The keys that move a focused handle, and the window's zoom steps.

#include <gtest/gtest.h>

#include "core/map_settings.h"
#include "window/handle_keys.h"
#include "window/zoom_steps.h"

namespace korvan {
namespace {

// Each HandleAxis pairs a current step with its maximum. The result's flag is true when the
// vertical axis moved, and every move is clamped to 0..max.
TEST(HandleKeysTest, KeysMoveOneOrTenStepsWithinTheRangeAndHomeEndGoToTheEnds) {
  const HandleAxis freq{100, 320};
  const HandleAxis gain{150, 300};
  const struct {
    HandleKey key;
    bool shift;
    HandleAxis h;
    HandleKeyMove want;
  } cases[] = {
      {HandleKey::Right, false, freq, {false, 101}},
      {HandleKey::Left, false, freq, {false, 99}},
      {HandleKey::Right, true, freq, {false, 110}},
      {HandleKey::Left, true, freq, {false, 90}},
      {HandleKey::Right, true, {315, 320}, {false, 320}},  // ten steps stop at the end
      {HandleKey::Left, true, {4, 320}, {false, 0}},
      {HandleKey::Right, false, {320, 320}, {false, 320}},
      {HandleKey::Left, false, {0, 320}, {false, 0}},
      {HandleKey::Home, false, freq, {false, 0}},
      {HandleKey::End, true, freq, {false, 320}},
      {HandleKey::Up, false, freq, {true, 151}},
      {HandleKey::Down, false, freq, {true, 149}},
      {HandleKey::Up, true, freq, {true, 160}},
      {HandleKey::Down, true, {100, 320}, {true, 140}},
  };
  for (const auto& c : cases) {
    // Left and Right move the first axis by one step, or by ten with shift, and Home and End jump
    // to its ends. Up and Down move the gain axis, so shifted Down from 150 gives 140.
    const auto got = MoveHandleByKey(c.key, c.shift, c.h, gain);
    ASSERT_TRUE(got) << static_cast<int>(c.key);
    EXPECT_EQ(*got, c.want) << static_cast<int>(c.key) << " shift " << c.shift << " at "
                            << c.h.step;
  }
  EXPECT_EQ(MoveHandleByKey(HandleKey::Up, true, {100, 300}, HandleAxis{295, 300}),
            (HandleKeyMove{true, 300}));
  EXPECT_EQ(MoveHandleByKey(HandleKey::Down, true, {100, 300}, HandleAxis{3, 300}),
            (HandleKeyMove{true, 0}));
  // A handle without a vertical value leaves Up and Down to the window.
  EXPECT_FALSE(MoveHandleByKey(HandleKey::Up, false, freq));
  // Without a vertical axis, Up and Down give no move.
  EXPECT_FALSE(MoveHandleByKey(HandleKey::Down, true, freq));
  EXPECT_EQ(MoveHandleByKey(HandleKey::End, false, {7, 4000}), (HandleKeyMove{false, 4000}));
}

TEST(ZoomStepsTest, StepsUpDownAndTheFirstStartsFit) {
  // The zoom steps are 100, 125, 150, 200 and 250 percent, and stepping past either end stays put.
  EXPECT_EQ(ZoomIn(100), 125);
  EXPECT_EQ(ZoomIn(200), 250);
  EXPECT_EQ(ZoomIn(250), 250);
  EXPECT_EQ(ZoomOut(250), 200);
  EXPECT_EQ(ZoomOut(125), 100);
  EXPECT_EQ(ZoomOut(100), 100);
  // The window as it is at 100 %, menus and frame included.
  const int w = 640, h = 470;
  const struct {
    int screenW, screenH, want;
  } screens[] = {
      {1366, 768, 125},                    // 470 * 1.5 = 705 > 614
      {1920, 1080, 150},                   // 470 * 2 = 940 > 864
      {1920, 1200, 200},                   // 940 <= 960
      {3840, 2160, 250}, {800, 600, 100},  // 640 wide is exactly 80 %
      {640, 480, 100},                     // even 100 % is larger than 80 %
  };
  // FittingZoom picks the largest step at which the window fits within 80 % of the screen both
  // ways, and 100 when none fits. On a 1366 x 768 screen the limit is 614.4 rows: 470 at 125 % is
  // 587.5 and fits, while 150 % gives 705.
  for (const auto& s : screens)
    EXPECT_EQ(FittingZoom(w, h, s.screenW, s.screenH), s.want) << s.screenW << "x" << s.screenH;
  // 80 % of 625 x 469 is 500 x 375.2, which holds 400 x 300 at 125 %; one row less gives 374.4 and
  // falls back to 100.
  EXPECT_EQ(FittingZoom(400, 300, 625, 469), 125);  // 500 x 375 in 500 x 375.2
  EXPECT_EQ(FittingZoom(400, 300, 625, 468), 100);

  // The factor text drops trailing zeros.
  EXPECT_EQ(ZoomFactorText(100), "1");
  EXPECT_EQ(ZoomFactorText(125), "1.25");
  EXPECT_EQ(ZoomFactorText(150), "1.5");
  EXPECT_EQ(ZoomFactorText(200), "2");
  EXPECT_EQ(ZoomFactorText(250), "2.5");
}

TEST(ZoomStepsTest, SettingsKeepOnlyAStepInASectionOfItsOwn) {
  MapSettings settings;
  // ReadZoom gives nothing until a value sits under section Zoom, key Percent. It rejects any
  // number that is not one of the steps, and any text that is not a number.
  EXPECT_FALSE(ReadZoom(settings));
  WriteZoom(settings, 150);
  EXPECT_EQ(ReadZoom(settings), 150);
  EXPECT_TRUE(settings.HasSection("Zoom"));
  for (int bad : {0, 90, 175, 300}) {
    settings.WriteInt("Zoom", "Percent", bad);
    EXPECT_FALSE(ReadZoom(settings)) << bad;
  }
  settings.WriteString("Zoom", "Percent", "big");
  EXPECT_FALSE(ReadZoom(settings));
}

}  // namespace
}  // namespace korvan
