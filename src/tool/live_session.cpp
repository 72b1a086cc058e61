/*
 * Drives an Editor without a window for the live commands. LiveUi records popups and answers each
 * message box with its first button. LiveSession owns the UI, the event loop, the port system and
 * the editor, and counts every status report the editor delivers. Link must come first: it
 * resolves PORT, runs the connect search on the loop, picks a unit and opens the port in linked
 * mode. NextReport and Flush then run the loop until the report count moves, each wait bounded by
 * kReportWaitMs.
 */
#include "tool/live_session.h"

#include "link/live_exchange.h"
#include "tool/port_option.h"

namespace korvan::tool {
namespace {

// Drops trailing spaces from a padded name, so the popup reads "NAME reports" without the padding.
std::string TrimRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

}  // namespace

void LiveUi::ShowErrorPopup(const std::string& name, const std::string& what,
                            const std::string& why) {
  ++popups;
  popupText = TrimRight(name) + " reports : " + what + " due to : " + why;
}

// Records the text and chooses the first button of the set; the icon is ignored.
MsgResult LiveUi::MessageBox(const std::string& text, MsgIcon, MsgButtons buttons) {
  lastBox = text;
  return FirstButton(buttons);
}

LiveSession::LiveSession(std::optional<std::string> logFolder) {
  editor_ = std::make_unique<Editor>(
      ui_, loop_,
      LinkEnvironment{.ports = &ports_, .watcher = &loop_, .logFolder = std::move(logFolder)});
  // reports_ is the only progress signal that NextReport and Flush wait on.
  editor_->status().SetReportListener([this](const StatusReport&) { ++reports_; });
}

bool LiveSession::Link(const std::string& port, int device, std::string& error, int& exitCode) {
  // ResolvePort returns 0 only for a PORT written in none of the accepted forms, hence exit code
  // 2; later failures use 1.
  const int number = ResolvePort(port, ports_, error);
  if (number == 0) {
    exitCode = 2;
    return false;
  }
  const std::string path = ports_.PathOf(number);
  exitCode = 1;
  error = PortProblem(path, false);
  if (!error.empty()) return false;
  Discovery& discovery = editor_->discovery();
  discovery.view.portBox = {"COM " + std::to_string(number)};
  discovery.view.portSelection = 0;
  // Marks this COM number as present; COM 3 sets bit 2.
  editor_->port().presentMask |= 1u << (number - 1);
  ui_.lastBox.clear();
  discovery.StartSearch();
  // The search ends when its timer stops or the loop-mode box appears; kSearchBoundMs caps the
  // wait if neither happens.
  loop_.RunUntil([&] { return !discovery.SearchTimerRunning() || ui_.lastBox == kLoopModeBox; },
                 kSearchBoundMs);
  int chosen = -1;
  bool anyUnit = false;
  for (size_t i = 0; i < discovery.found.size(); ++i) {
    const IdentityRecord& r = discovery.found[i].record;
    // A model code of 0 is skipped as no unit. device counts from 1 and deviceNumber from 0, so
    // device 1 matches deviceNumber 0, and device 0 takes the first unit found.
    if (r.modelCode == 0) continue;
    anyUnit = true;
    if (device == 0 || r.deviceNumber == device - 1) {
      chosen = static_cast<int>(i);
      break;
    }
  }
  if (chosen < 0 || ui_.lastBox == kLoopModeBox) {
    // A fault of the line itself is preferred as the reason; only when the line is fine does the
    // search result explain the failure.
    error = LineProblem(editor_->port(), path);
    if (error.empty()) error = SearchFailure(ui_.lastBox, anyUnit, port, device);
    return false;
  }
  discovery.Select(chosen);
  // Closing the connect dialog with "Stay Synchronized".
  if (!editor_->port().OpenPort()) {
    error = "cannot open " + port;
    exitCode = 1;
    return false;
  }
  // Sends the mode change only when the editor is not already linked.
  if (editor_->RemoteMode() != kRemoteLinked) {
    editor_->SetRemoteMode(kRemoteLinked);
    editor_->sender().SendRemoteMode(0x40);
  }
  return true;
}

bool LiveSession::NextReport() {
  // A request already out may be answered by a report that says nothing about what came
  // after it: wait for that one, then for the answer to a new request.
  const int64_t first = reports_;
  // Sampled before the loop runs: whether a request is already out decides whether one report or
  // two are needed.
  const bool waiting = editor_->replyTimers().VuTimer().Running();
  if (!loop_.RunUntil([&] { return reports_ > first; }, kReportWaitMs)) return false;
  if (!waiting) return true;
  const int64_t second = reports_;
  return loop_.RunUntil([&] { return reports_ > second; }, kReportWaitMs);
}

bool LiveSession::Flush() {
  // Each round waits for one report while the queues drain. The 64 rounds bound the loop, and
  // running out of them returns false.
  for (int round = 0; round < 64; ++round) {
    if (editor_->live().QueueEmpty() && editor_->model().QueueEmpty()) return NextReport();
    const int64_t before = reports_;
    if (!loop_.RunUntil([&] { return reports_ > before; }, kReportWaitMs)) return false;
  }
  return false;
}

}  // namespace korvan::tool
