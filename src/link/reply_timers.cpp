/*
 * Creates the four one-shot reply timers. Each expiry stops its own timer, then runs the handler
 * held in the matching member, read at expiry, so handlers set after construction still take
 * effect.
 */
#include "link/reply_timers.h"

namespace korvan {
namespace {

std::unique_ptr<Timer> OneShot(Scheduler& scheduler, std::unique_ptr<Timer>& self,
                               std::function<void()>* handler) {
  // The lambda captures self by reference, and self is only filled when the caller stores the
  // returned timer, so that store must happen before the timer can fire.
  return scheduler.CreateTimer(TimerKind::OneShot, [&self, handler] {
    self->Stop();
    if (handler && *handler) (*handler)();
  });
}

}  // namespace

ReplyTimers::ReplyTimers(Scheduler& scheduler) {
  vu_ = OneShot(scheduler, vu_, &onVu_);
  upload_ = OneShot(scheduler, upload_, &onUpload_);
  download_ = OneShot(scheduler, download_, &onDownload_);
  send_ = OneShot(scheduler, send_, &onSend_);
}

bool ReplyTimers::AnyRunning() const {
  return vu_->Running() || upload_->Running() || download_->Running() || send_->Running();
}

}  // namespace korvan
