#pragma once
// SIGINT and SIGTERM end a command that serves until it is stopped: the signal writes to a pipe
// the event loop watches, so the command ends its loop and cleans up as on any other end.

#include "core/event_loop.h"

namespace korvan::tool {

// From now on SIGINT and SIGTERM set stop (through the loop). Once per process.
void StopOnSignals(EventLoop& loop, bool& stop);

}  // namespace korvan::tool
