// The remote control of an editor linked to korvan-sim, in this process and as korvan-tool serve:
// the frames the unit receives are exactly the OSC edits, and subscribers hear changes and meters.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/event_loop.h"
#include "editor/editor.h"
#include "link/posix_port.h"
#include "model/control_ids.h"
#include "osc_client.h"
#include "remote/osc_server.h"
#include "support/fake_ui.h"
#include "support/log_lines.h"
#include "support/sim_process.h"
#include "support/temp_dir.h"

namespace korvan::test {
namespace {

using remote::Float;
using remote::Int;
using remote::OscMessage;
using remote::Str;

// Shared by both tests, and also by ServeProcess as the wait for each byte of the tool's first
// output line.
constexpr int kBoundMs = 8000;  // only keeps a broken run from hanging

// Keeps only the simulator trace lines that begin with "change" and a tab, in the order the trace
// holds them, so comparing the result checks both which changes reached the unit and their order;
// every other trace line is dropped.
std::vector<std::string> Changes(const std::string& tracePath) {
  std::vector<std::string> out;
  for (const std::string& l : LogLines(tracePath))
    if (l.rfind("change\t", 0) == 0) out.push_back(l);
  return out;
}

// Builds the trace line expected for one applied change, with module, control and value
// tab-separated. For example, Change(8, mc::Level, 120) gives "change\t8\t2\t120", since mc::Level
// is control 2.
std::string Change(int modix, int mcix, int value) {
  return "change\t" + std::to_string(modix) + "\t" + std::to_string(mcix) + "\t" +
         std::to_string(value);
}

TEST(OscE2eTest, TheUnitReceivesExactlyTheOscEditsAndSubscribersHearThem) {
  TempDir dir;
  const std::string tracePath = dir.path() + "/sim.err";
  // With --trace the simulator writes what it receives to tracePath. Changes reads that file only
  // after sim.Stop(), once the child has ended.
  SimProcess sim(KORVAN_SIM_PATH, {"--baud", "38400", "--trace"}, tracePath);
  ASSERT_FALSE(sim.Port().empty());
  FakeUi ui;
  EventLoop loop;
  PosixPortSystem ports;
  Editor editor{ui, loop, {.ports = &ports, .watcher = &loop}};
  int reports = 0;
  editor.status().SetReportListener([&](const StatusReport&) { ++reports; });
  // Maps port number 1 to the simulator's device, so the discovery's single choice "COM 1" opens
  // the simulator.
  ports.Pin(1, sim.Port());
  Discovery& d = editor.discovery();
  d.view.portBox = {"COM 1"};
  d.view.portSelection = 0;
  d.StartSearch();
  // The search is finished when its timer stops, and exactly one unit, the simulator, must then
  // have been found.
  ASSERT_TRUE(loop.RunUntil([&] { return !d.SearchTimerRunning(); }, kBoundMs));
  ASSERT_EQ(d.found.size(), 1u);
  // The editor is put in linked remote mode and the unit is told so before any OSC edit arrives.
  editor.SetRemoteMode(kRemoteLinked);
  editor.sender().SendRemoteMode(0x40);

  std::vector<std::string> log;
  // The loop is passed both as the clock and as the socket's watcher, so loop.RunUntil serves
  // incoming packets. The manual-clock tests pass no watcher and call ReadPending themselves.
  remote::OscServer server(editor, loop, &loop, [&](const std::string& l) { log.push_back(l); });
  std::string error;
  // Port 0 takes any free port; server.Bound() reports the one actually bound.
  ASSERT_TRUE(server.Start({remote::kLoopback, 0}, {}, error)) << error;
  OscClient cue;
  OscClient watcher;
  std::vector<OscMessage> heard;
  // Drains the watcher without waiting and keeps all it heard, because replies arrive across many
  // turns of the loop.
  auto hear = [&] {
    auto r = watcher.Replies();
    heard.insert(heard.end(), r.begin(), r.end());
  };
  watcher.Send(server.Bound(), {"/korvan/subscribe", {}});
  // Editing starts only once the subscription is registered, so the watcher is sent every change
  // below.
  ASSERT_TRUE(loop.RunUntil([&] { return server.Subscribers() == 1; }, kBoundMs));

  // Output 2 is module 6, and its mute is set to the opposite of its current value, so the edit is
  // a real change that must reach the unit.
  const int mute = 1 - editor.model().Ctrl(6, mc::Mute).value;
  for (const OscMessage& m : std::vector<OscMessage>{
           {"/korvan/out/1/gain", {Float(-6)}},
           {"/korvan/out/2/mute", {Int(mute)}},
           {"/korvan/param", {Int(7), Int(mc::EqFreq(0)), Int(100)}},
           {"/korvan/set",
            {Int(8), Int(mc::Level),
             Str("\xE2\x88\x92"
                 "3 dB")}},
           {"/korvan/param", {Int(5), Int(999), Int(1)}},  // refused: no frame
       })
    cue.Send(server.Bound(), m);
  // The wait ends when module 8 has reached step 120 from the text "-3 dB", the live queue is
  // empty, three more status reports have come in and a meters message has been heard.
  const int before = reports;
  ASSERT_TRUE(loop.RunUntil(
      [&] {
        hear();
        return editor.model().Ctrl(8, mc::Level).value == 120 && editor.live().QueueEmpty() &&
               reports >= before + 3 &&
               std::any_of(heard.begin(), heard.end(),
                           [](const OscMessage& m) { return m.path == "/korvan/meters"; });
      },
      kBoundMs));
  sim.Stop();
  // The four accepted edits arrive in the order they were sent. Output 1 at -6 dB is module 5 at
  // step 90, and the refused control 5:999 adds no change.
  EXPECT_EQ(Changes(tracePath),
            (std::vector<std::string>{Change(5, mc::Level, 90), Change(6, mc::Mute, mute),
                                      Change(7, mc::EqFreq(0), 100), Change(8, mc::Level, 120)}));
  // Each echo is recorded as module:control. For example, "7:19" is module 7's first EQ frequency
  // and "6:3" is output 2's mute.
  std::vector<std::string> params;
  for (const OscMessage& m : heard)
    if (m.path == "/korvan/param")
      params.push_back(std::to_string(m.args[0].i) + ":" + std::to_string(m.args[1].i));
  // Sorted, so the check does not depend on the order in which the echoes came.
  std::sort(params.begin(), params.end());
  EXPECT_EQ(params, (std::vector<std::string>{"5:2", "6:3", "7:19", "8:2"}));
  // The refusal goes only to the cue that sent it; the watcher's replies were already drained into
  // heard.
  const auto errors = cue.Replies();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].args[0].s, "There is no control 5:999.");
}

// korvan-tool serve as a child process: its "osc" line, its log on stderr, its exit status.
class ServeProcess {
 public:
  // Forks korvan-tool with its stdout on a pipe and its stderr in errPath, then reads the first
  // line of stdout. If that line begins "osc" and a tab, the rest is parsed as the bound OSC
  // endpoint; otherwise osc_ stays as default-constructed.
  ServeProcess(const std::vector<std::string>& args, const std::string& errPath) {
    int fds[2];
    if (::pipe(fds) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(fds[1], STDOUT_FILENO);
      // If errPath cannot be opened, the child keeps the test's stderr.
      const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (err >= 0) ::dup2(err, STDERR_FILENO);
      ::close(fds[0]);
      ::close(fds[1]);
      // The argument list is the tool path, then args, then the null pointer that execv requires.
      // Exit status 127 marks a failed exec.
      std::vector<char*> argv{const_cast<char*>(KORVAN_TOOL_PATH)};
      for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      ::execv(KORVAN_TOOL_PATH, argv.data());
      ::_exit(127);
    }
    ::close(fds[1]);
    // The pipe is read one byte at a time, so nothing after the newline is taken from it. Each
    // byte waits at most kBoundMs, and the read also stops at end of file.
    out_ = fds[0];
    std::string line;
    char c = 0;
    pollfd p{out_, POLLIN, 0};
    while (::poll(&p, 1, kBoundMs) > 0 && ::read(out_, &c, 1) == 1 && c != '\n') line += c;
    std::string error;
    if (line.rfind("osc\t", 0) == 0) remote::ParseEndpoint(line.substr(4), osc_, error);
  }
  ~ServeProcess() { Stop(); }
  const remote::Endpoint& Osc() const { return osc_; }
  // SIGTERM; the exit status.
  int Stop() {
    // Returns -1 when there is no child, and also when the child did not exit normally, for
    // example when it was killed by a signal. Clearing pid_ makes the destructor's second call do
    // nothing.
    if (pid_ <= 0) return -1;
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    ::close(out_);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  remote::Endpoint osc_;
};

// Runs the serve tool against the simulator, subscribes, sets output 4 to +2.5 dB and asks for an
// empty card preset. It then checks the echo, the meters, the refusal, a clean exit and the tool's
// log.
TEST(OscE2eTest, ServeBridgesALinkedUnitUntilSigterm) {
  TempDir dir;
  const std::string tracePath = dir.path() + "/sim.err";
  const std::string servePath = dir.path() + "/serve.err";
  SimProcess sim(KORVAN_SIM_PATH, {"--baud", "38400", "--trace"}, tracePath);
  ASSERT_FALSE(sim.Port().empty());
  ServeProcess serve({"serve", "--port", sim.Port(), "--osc", "127.0.0.1:0"}, servePath);
  ASSERT_NE(serve.Osc().port, 0);

  OscClient cue;
  cue.Send(serve.Osc(), {"/korvan/subscribe", {}});
  cue.Send(serve.Osc(), {"/korvan/out/4/gain", {Float(2.5f)}});
  cue.Send(serve.Osc(), {"/korvan/recall", {Str("card"), Int(1)}});
  bool echoed = false, meters = false, refused = false;
  // Up to 80 waits of 100 ms each, about 8 s in all, ending early once all three replies have been
  // seen.
  for (int k = 0; k < 80 && !(echoed && meters && refused); ++k)
    for (const OscMessage& m : cue.Replies(100)) {
      // Output 4 is module 8, and +2.5 dB is step 175 on the level scale.
      echoed |= m.path == "/korvan/param" && m.args[0].i == 8 && m.args[2].i == 175;
      meters |= m.path == "/korvan/meters";
      refused |= m.path == "/korvan/error" && m.args[0].s == "Empty Preset! Nothing to Recall";
    }
  EXPECT_TRUE(echoed);
  EXPECT_TRUE(meters);
  EXPECT_TRUE(refused);
  // SIGTERM must end the tool with exit status 0.
  EXPECT_EQ(serve.Stop(), 0);
  sim.Stop();
  // Only the gain reaches the unit; the refused recall sends nothing.
  EXPECT_EQ(Changes(tracePath), std::vector<std::string>{Change(8, mc::Level, 175)});
  const auto lines = LogLines(servePath);
  auto has = [&](const std::string& start) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.rfind(start, 0) == 0; });
  };
  EXPECT_TRUE(has("korvan-tool serve: OSC: client 127.0.0.1:"));
  // The refused recall is logged with the client's address as its prefix.
  EXPECT_TRUE(has("korvan-tool serve: OSC: 127.0.0.1:"));  // the refused recall
}

}  // namespace
}  // namespace korvan::test
