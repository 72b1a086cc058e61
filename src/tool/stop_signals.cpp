/*
 * Turns SIGINT and SIGTERM into one byte on a non-blocking pipe, and the event loop sets stop when
 * that pipe becomes readable.
 */
#include "tool/stop_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>

namespace korvan::tool {
namespace {

int stopPipe[2] = {-1, -1};

void OnStopSignal(int) {
  const char c = 1;
  (void)!::write(stopPipe[1], &c, 1);
}

}  // namespace

void StopOnSignals(EventLoop& loop, bool& stop) {
  // When the pipe cannot be made, the signals keep their default action.
  if (::pipe2(stopPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  struct sigaction sa {};
  sa.sa_handler = OnStopSignal;
  ::sigaction(SIGTERM, &sa, nullptr);
  ::sigaction(SIGINT, &sa, nullptr);
  loop.WatchReadable(stopPipe[0], [&stop] { stop = true; });
}

}  // namespace korvan::tool
