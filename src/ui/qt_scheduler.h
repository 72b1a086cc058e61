#pragma once
// The core's timers and descriptor readiness on Qt's event loop: every timer is a QTimer (precise,
// so the 5 ms RTS hold keeps its time), every watched descriptor a QSocketNotifier.

#include <QElapsedTimer>
#include <map>
#include <memory>

#include "core/fd_watcher.h"
#include "core/scheduler.h"

class QSocketNotifier;

namespace korvan {

class QtScheduler : public Scheduler, public FdWatcher {
 public:
  QtScheduler();
  ~QtScheduler() override;

  std::unique_ptr<Timer> CreateTimer(TimerKind kind, std::function<void()> onFire) override;
  int64_t NowMs() const override { return clock_.elapsed(); }

  void WatchReadable(int fd, std::function<void()> onReady) override;
  void Unwatch(int fd) override;

 private:
  struct Watch;
  QElapsedTimer clock_;
  std::map<int, std::unique_ptr<Watch>> watches_;
};

}  // namespace korvan
