// The core's timers and descriptor watches on Qt's event loop.

#include "ui/qt_scheduler.h"

#include <QTest>
#include <gtest/gtest.h>
#include <unistd.h>

namespace korvan::test {
namespace {

// The one-shot resets the only pointer that owns it from inside its own callback, so the final
// check shows the scheduler lets a timer be destroyed while it fires and never calls it again.
TEST(QtScheduler, OneShotAndPeriodicTimersFireAndMayDestroyThemselves) {
  QtScheduler s;
  int periodic = 0;
  std::unique_ptr<Timer> tick = s.CreateTimer(TimerKind::Periodic, [&] { ++periodic; });
  std::unique_ptr<Timer> once;
  int fired = 0;
  once = s.CreateTimer(TimerKind::OneShot, [&] {
    ++fired;
    once.reset();  // destroyed inside its own callback
  });
  // A 5 ms period and a 10 ms delay let three periodic ticks and the single one-shot both fit well
  // inside the 2 s wait.
  tick->Start(5);
  once->Start(10);
  EXPECT_EQ(tick->Interval(), 5);
  ASSERT_TRUE(QTest::qWaitFor([&] { return periodic >= 3 && fired == 1; }, 2000));
  tick->Stop();
  EXPECT_FALSE(tick->Running());
  EXPECT_EQ(once, nullptr);
}

// Each callback reads one byte, so the two written bytes fire the first watch once and then its
// replacement once; the replacement unwatches, and the later third byte must fire neither.
TEST(QtScheduler, AWatchRemovedOrReplacedInsideItsCallbackIsSafe) {
  QtScheduler s;
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  int first = 0, second = 0;
  s.WatchReadable(fds[0], [&] {
    ++first;
    char c;
    (void)::read(fds[0], &c, 1);
    // Replace this watch from inside its own callback.
    s.WatchReadable(fds[0], [&] {
      ++second;
      char d;
      (void)::read(fds[0], &d, 1);
      s.Unwatch(fds[0]);
    });
  });
  ASSERT_EQ(::write(fds[1], "ab", 2), 2);
  ASSERT_TRUE(QTest::qWaitFor([&] { return second == 1; }, 2000));
  ASSERT_EQ(::write(fds[1], "c", 1), 1);
  // The 50 ms wait gives the unwatched descriptor time to fire if it still could; both counters
  // staying at 1 shows it did not.
  QTest::qWait(50);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  ::close(fds[0]);
  ::close(fds[1]);
}

}  // namespace
}  // namespace korvan::test
