// Where the graph pages put handles and labels, and what a dragged handle takes from the mouse.

#include "window/graph_geometry.h"

#include <gtest/gtest.h>

namespace korvan::test {
namespace {

TEST(GraphGeometry, StepsAndColumnsAndDraggedValues) {
  struct Col {
    int step, column;
  } columns[] = {{0, 0}, {1, 1}, {180, 219}, {319, 388}, {320, 389}};
  for (const Col& c : columns) EXPECT_EQ(StepColumn(c.step), c.column) << c.step;

  // Left of the paint area 20 Hz, right of it 20 kHz; the column of step 180 drags back to it.
  struct Drag {
    int x, step;
  } xs[] = {{0, 0}, {119, 0}, {120, 0}, {121, 0}, {122, 1}, {339, 180}, {509, 320}, {800, 320}};
  for (const Drag& d : xs) EXPECT_EQ(DragFrequencyStep(d.x), d.step) << d.x;

  // Row 88 of the paint area is 0 dB; 1/0.595 gain steps per pixel; clamped to +-15 dB.
  struct Gain {
    int y, gain;
  } ys[] = {{-50, 300}, {0, 300}, {93, 151}, {94, 150}, {95, 149}, {124, 100}, {200, 0}, {400, 0}};
  for (const Gain& g : ys) EXPECT_EQ(DragGainStep(g.y), g.gain) << g.y;
}

TEST(GraphGeometry, EqHandlesUseFiveNinetyFivePixelsPerDb) {
  struct Case {
    int freq, gain;
    HandlePos pos;
  } cases[] = {
      {180, 150, {336, 89}}, {0, 300, {117, 0}},    {320, 0, {506, 178}},
      {0, 250, {117, 29}},   {64, 100, {195, 118}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(EqHandlePos(c.freq, c.gain), c.pos) << c.freq << " " << c.gain;
}

TEST(GraphGeometry, CrossoverHandlesStackByTheSelectedOutputsColour) {
  const std::array<int, 6> hp = {0, 64, 114, 166, 216, 264}, lp = {64, 114, 166, 216, 264, 319};
  // All six on one source: twelve handles at tops 9..159, the selected pair opaque.
  XOverHandles all = PlaceXOverHandles({0, 0, 0, 0, 0, 0}, hp, lp, 2);
  for (int o = 0; o < 6; ++o) {
    for (int side = 0; side < 2; ++side) {
      const XOverHandle& h = all[2 * o + side];
      EXPECT_TRUE(h.visible);
      EXPECT_EQ(h.opaque, o == 2);
      EXPECT_EQ(h.top, 9 + 30 * o);
      EXPECT_EQ(h.left, StepColumn(side ? lp[o] : hp[o]) + 115);
    }
  }
  // LMH LMH: outputs 4..6 on B; selecting 5 shows three outputs, stacked from 39.
  XOverHandles b = PlaceXOverHandles({0, 0, 0, 1, 1, 1}, hp, lp, 4);
  for (int o = 0; o < 3; ++o) EXPECT_FALSE(b[2 * o].visible || b[2 * o + 1].visible) << o;
  EXPECT_EQ(b[6], (XOverHandle{true, false, StepColumn(166) + 115, 54}));
  EXPECT_EQ(b[9], (XOverHandle{true, true, StepColumn(264) + 115, 84}));
  EXPECT_EQ(b[11].top, 114);
  // A single output on its source sits on the 0 dB row.
  XOverHandles one = PlaceXOverHandles({0, 1, 1, 1, 1, 2}, hp, lp, 5);
  EXPECT_EQ(one[10], (XOverHandle{true, true, 436, 84}));
  EXPECT_FALSE(one[0].visible);
}

TEST(GraphGeometry, LabelsStayInsideTheGraph) {
  ColumnRows flat;
  flat.fill(88);
  struct Case {
    int hp, lp, row;
    LabelPos xover;
  } cases[] = {
      {0, 0, 88, {0, 120}},        // midpoint below column 6: from column 0
      {320, 320, 88, {375, 120}},  // box would cross column 390: from 375
      {100, 200, 88, {176, 120}}, {100, 200, 178, {176, 161}},  // below the graph: the bottom row
      {100, 200, -1, {176, 0}},   {100, 200, 10, {176, 3}},
  };
  for (const Case& c : cases) {
    ColumnRows rows = flat;
    rows[c.xover.left + 6] = c.row;
    EXPECT_EQ(XOverLabelPos(c.hp, c.lp, rows), c.xover) << c.hp << " " << c.lp << " " << c.row;
  }
  // The overview moves output n (1..6) up and left by 6 - n, never past 0.
  EXPECT_EQ(OverviewLabelPos(100, 200, flat, 0), (LabelPos{171, 75}));
  EXPECT_EQ(OverviewLabelPos(100, 200, flat, 5), (LabelPos{176, 80}));
  EXPECT_EQ(OverviewLabelPos(0, 0, flat, 0), (LabelPos{0, 75}));
  ColumnRows top = flat;
  top.fill(-1);
  EXPECT_EQ(OverviewLabelPos(320, 320, top, 3), (LabelPos{373, 0}));
}

}  // namespace
}  // namespace korvan::test
