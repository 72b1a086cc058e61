#include "ui/qt_scheduler.h"

#include <QObject>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

namespace korvan {
namespace {

class QtTimer : public Timer {
 public:
  QtTimer(TimerKind kind, std::function<void()> onFire) : onFire_(std::move(onFire)) {
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setSingleShot(kind == TimerKind::OneShot);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      // The callback may destroy this timer: keep the function alive for the call.
      auto fire = onFire_;
      fire();
    });
  }
  void Start(int intervalMs) override {
    interval_ = intervalMs;
    timer_.start(intervalMs < 0 ? 0 : intervalMs);
  }
  void Stop() override { timer_.stop(); }
  bool Running() const override { return timer_.isActive(); }
  int Interval() const override { return interval_; }

 private:
  QTimer timer_;
  std::function<void()> onFire_;
  int interval_ = 0;
};

}  // namespace

// One notifier per descriptor. A watch replaced or removed from inside its own callback is
// disabled at once and deleted later by Qt, never inside its own signal.
struct QtScheduler::Watch {
  Watch(int fd, std::function<void()> ready)
      : notifier(new QSocketNotifier(fd, QSocketNotifier::Read)), onReady(std::move(ready)) {}
  Watch(const Watch&) = delete;
  Watch& operator=(const Watch&) = delete;
  QSocketNotifier* notifier;
  std::function<void()> onReady;
  ~Watch() {
    notifier->setEnabled(false);
    notifier->deleteLater();
  }
};

QtScheduler::QtScheduler() { clock_.start(); }

QtScheduler::~QtScheduler() = default;

std::unique_ptr<Timer> QtScheduler::CreateTimer(TimerKind kind, std::function<void()> onFire) {
  return std::make_unique<QtTimer>(kind, std::move(onFire));
}

void QtScheduler::WatchReadable(int fd, std::function<void()> onReady) {
  auto w = std::make_unique<Watch>(fd, std::move(onReady));
  Watch* raw = w.get();
  QObject::connect(raw->notifier, &QSocketNotifier::activated, [this, fd, raw] {
    auto it = watches_.find(fd);
    if (it == watches_.end() || it->second.get() != raw) return;
    auto callback = raw->onReady;
    callback();
  });
  watches_[fd] = std::move(w);
}

void QtScheduler::Unwatch(int fd) { watches_.erase(fd); }

}  // namespace korvan
