// A linked unit's line goes away: every meter of the window drops to zero, its peak mark too,
// on the shown page and on the hidden ones.

#include <gtest/gtest.h>

#include <QLabel>

#include "page_fixture.h"
#include "ui/channel_strip.h"
#include "ui/widgets/vu_meter.h"

namespace korvan::test {
namespace {

class MeterLineLossTest : public PageTest {};

TEST_F(MeterLineLossTest, ALostLineDropsBarsAndPeakMarks) {
  editor.SetRemoteMode(0x80);
  MeterValues loud;
  loud.levels.fill(7);
  loud.limits.fill(true);
  loud.dyn.fill(17);
  loud.lim.fill(35);
  ui.Meters(loud);
  ASSERT_FALSE(window.strip(4).limit()->isHidden());
  const QList<TVuMeter*> meters = window.findChildren<TVuMeter*>();
  ASSERT_FALSE(meters.isEmpty());
  // The hidden pages' meters get the values as if they had been shown.
  for (TVuMeter* m : meters) {
    m->SetProgress(m->MaxValue());
    m->grab();
  }
  editor.recovery().LineLost("the line hung up");
  Drain();
  for (TVuMeter* m : meters) {
    SCOPED_TRACE(m->objectName().toStdString());
    m->grab();
    EXPECT_EQ(m->Progress(), m->MinValue());
    EXPECT_EQ(m->State().HeldPeak(), 0);
  }
  EXPECT_TRUE(window.strip(4).limit()->isHidden());
}

}  // namespace
}  // namespace korvan::test
