// korvan-tool serve: the editor's OSC remote control without a window, for a rack computer.

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "tool/commands.h"
#include "tool/live_session.h"
#include "tool/port_option.h"
#include "tool/stop_signals.h"

#ifdef KORVAN_WITH_OSC
#include "remote/osc_server.h"
#endif

namespace korvan::tool {
namespace {

// Serve options; port may stay empty, and then RunServe serves without a unit. Each --allow text
// is kept until RunServe parses it.
struct ServeOptions {
  std::string port;
  std::string osc;
  std::string logDir;
  int device = 0;
  std::vector<std::string> allow;
};

#ifdef KORVAN_WITH_OSC
// Messages go to stderr only, so stdout carries nothing but the osc line.
void LogLine(const std::string& line) {
  std::cerr << "korvan-tool serve: " << line << '\n';
}

int RunServe(const ServeOptions& opt) {
  remote::Endpoint listen;
  std::string error;
  // Port 0 takes any free port; the "osc" line tells which.
  if (!remote::ParseEndpoint(opt.osc, listen, error, true)) {
    LogLine(error);
    return 2;
  }
  // All networks are parsed before anything is opened, so a bad --allow exits with 2 before any
  // link is made.
  std::vector<remote::Network> allow;
  for (const std::string& text : opt.allow) {
    remote::Network n;
    if (!remote::ParseNetwork(text, n, error)) {
      LogLine(error);
      return 2;
    }
    allow.push_back(n);
  }

  LiveSession session(LogFolder(opt.logDir));
  Editor& editor = session.editor();
  EventLoop& loop = session.loop();
  int rc = 0;
  if (!opt.port.empty()) {
    if (!session.Link(opt.port, opt.device, error, rc)) {
      LogLine(error);
      return rc;
    }
    // The unit's current set first, so that every value served is the unit's.
    session.ui().lastBox.clear();
    // The wait ends once no set is being received, bounded at 60 seconds; a port closed meanwhile
    // also fails. Since lastBox was cleared just before, any box reported is the sync's own.
    editor.SyncToKVNExecute(false);
    Transfers& t = editor.transfers();
    if (!loop.RunUntil([&] { return t.receivingSet == 0; }, 60000) || !editor.port().IsOpen()) {
      LogLine("the unit did not send its current set" +
              (session.ui().lastBox.empty() ? "" : ": " + session.ui().lastBox));
      return 1;
    }
  }

  remote::OscServer server(editor, loop, &loop, LogLine);
  if (!server.Start(listen, allow, error)) {
    LogLine(error);
    return 1;
  }
  // Flushed at once so that a program reading stdout through a pipe learns the bound address, even
  // for port 0, while the server runs.
  std::printf("osc\t%s\n", remote::EndpointText(server.Bound()).c_str());
  std::fflush(stdout);

  bool stop = false;
  // Installed before the loop runs, so a signal during serving is seen on the loop's next pass.
  StopOnSignals(loop, stop);
  const bool linked = !opt.port.empty();
  while (!stop && (!linked || editor.port().IsOpen())) loop.RunOnce(1000);
  if (linked && !editor.port().IsOpen()) {
    LogLine("the line hung up");
    return 1;
  }
  // Edits still queued reach the unit before the bridge ends.
  if (linked) session.Flush();
  return 0;
}
#else
int RunServe(const ServeOptions&) {
  std::cerr << "korvan-tool serve: this korvan-tool was built without OSC (KORVAN_OSC=OFF)\n";
  return 1;
}
#endif

}  // namespace

void AddServeCommand(CLI::App& app, int& rc) {
  auto opt = std::make_shared<ServeOptions>();
  CLI::App* cmd = app.add_subcommand(
      "serve", "Serve the OSC remote control of a linked unit (stand-alone without --port)");
  AddPortOption(cmd, opt->port, false);
  cmd->add_option("--osc", opt->osc,
                  "ADDRESS:PORT to listen on, e.g. 127.0.0.1:9000 (port 0: any free port)")
      ->required();
  AddLogOption(cmd, opt->logDir);
  cmd->add_option("--device", opt->device, "the unit (1..16)")->check(CLI::Range(1, 16));
  cmd->add_option("--allow", opt->allow,
                  "a network ADDRESS/PREFIX allowed to send (repeatable; default: the listen "
                  "address's own subnet when it is private, else this machine only)");
  cmd->callback([opt, &rc] { rc = RunServe(*opt); });
}

}  // namespace korvan::tool
