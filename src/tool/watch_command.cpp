// korvan-tool watch: the unit's status reports and panel changes, as a linked editor sees them.

#include <cstdio>
#include <iostream>
#include <string>

#include "tool/commands.h"
#include "tool/live_session.h"
#include "tool/port_option.h"
#include "tool/stop_signals.h"

namespace korvan::tool {
namespace {

// Filled by the command-line parser. device stays 0 when --device is not given, and seconds 0
// means no time limit.
struct WatchOptions {
  std::string port;
  std::string logDir;
  int device = 0;
  double seconds = 0;
};

int RunWatch(const WatchOptions& opt) {
  LiveSession session(LogFolder(opt.logDir));
  Editor& editor = session.editor();
  // Both listeners are set before Link, so every report and change the linked session delivers is
  // printed.
  editor.status().SetReportListener([&editor](const StatusReport& r) {
    std::printf("status");
    // One status line holds the low three bits of r[0]..r[8], then bit 0x20 of r[3]..r[8] as six
    // 0/1 characters, then r[13], the editor's lock state, r[14] and r[15].
    for (int k = 0; k < 9; ++k) std::printf("\t%d", r[k] & 7);
    std::printf("\t");
    for (int k = 0; k < 6; ++k) std::putchar(r[3 + k] & 0x20 ? '1' : '0');
    std::printf("\t%d\t%d\t%d\t%d\n", r[13], editor.status().LockState, r[14], r[15]);
    // Flushed per line so a pipe sees each report at once.
    std::fflush(stdout);
  });
  editor.live().SetChangeListener([](const ParamChange& c) {
    std::printf("change\t%d\t%d\t%d\n", c.modix, c.mcix, c.value);
    std::fflush(stdout);
  });
  std::string error;
  int rc = 0;
  // On failure Link supplies both the message and the exit code returned.
  if (!session.Link(opt.port, opt.device, error, rc)) {
    std::cerr << "korvan-tool watch: " << error << '\n';
    return rc;
  }
  EventLoop& loop = session.loop();
  bool stop = false;
  StopOnSignals(loop, stop);
  // -1 marks no limit; with --seconds 2.5 the end is 2500 ms after now.
  const int64_t endMs =
      opt.seconds > 0 ? loop.NowMs() + static_cast<int64_t>(opt.seconds * 1000) : -1;
  // Without a limit each RunOnce waits up to a second before stop and the port are checked again.
  // With a limit it waits the remaining time, at least 1 ms.
  while (!stop && editor.port().IsOpen() && (endMs < 0 || loop.NowMs() < endMs))
    loop.RunOnce(endMs < 0 ? 1000 : static_cast<int>(std::max<int64_t>(1, endMs - loop.NowMs())));
  // The loop ends on a stop, on the time limit or on a closed port; only the closed port gives
  // exit code 1.
  if (!editor.port().IsOpen()) {
    std::cerr << "korvan-tool watch: the line hung up\n";
    return 1;
  }
  return 0;
}

}  // namespace

void AddWatchCommand(CLI::App& app, int& rc) {
  // Shared so the callback still has the options after this returns. rc is captured by reference
  // and must outlive parsing.
  auto opt = std::make_shared<WatchOptions>();
  CLI::App* cmd = app.add_subcommand("watch", "Link to a unit and print its reports and changes");
  AddPortOption(cmd, opt->port);
  AddLogOption(cmd, opt->logDir);
  cmd->add_option("--device", opt->device, "the unit (1..16)")->check(CLI::Range(1, 16));
  cmd->add_option("--seconds", opt->seconds, "stop after this long (default: at Ctrl-C)")
      ->check(CLI::NonNegativeNumber);
  cmd->callback([opt, &rc] { rc = RunWatch(*opt); });
}

}  // namespace korvan::tool
