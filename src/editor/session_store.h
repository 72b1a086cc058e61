#pragma once
// The editor's working state kept on disk while it runs, so that a crash, a kill or a power cut
// costs at most the last two seconds of edits: the current set with its setup values, the
// internal and card banks, the A/B states, the file names in use, and any part another piece of
// the editor adds. A normal Quit marks the session clean; a session that was not marked clean
// is offered back at the next start.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "core/scheduler.h"
#include "core/ui.h"
#include "editor/session_file.h"

namespace korvan {

class Editor;

// A piece of state that joins the session under its own four-letter tag. capture runs on the
// window's thread about once a second and should be cheap; restore gets back what capture gave;
// differences (optional) lists what restoring would change, as rows of the differences window.
struct SessionPart {
  std::string tag;
  std::function<std::vector<uint8_t>()> capture;
  std::function<void(std::span<const uint8_t>)> restore;
  std::function<std::vector<DifferenceRow>(std::span<const uint8_t>)> differences;
};

// Writes whole session files, each atomically. In the background the newest bytes win: a write
// still waiting is replaced, never queued behind.
class SessionWriter {
 public:
  SessionWriter(std::string path, bool background);
  ~SessionWriter();
  SessionWriter(const SessionWriter&) = delete;
  SessionWriter& operator=(const SessionWriter&) = delete;

  void Write(std::vector<uint8_t> bytes);
  // Returns once every write handed over is on disk (or has failed).
  void Flush();
  // The reason of the last failed write since the last call ("" when none failed).
  std::string TakeError();
  int WritesDone() const;

 private:
  void Run();
  void WriteNow(const std::vector<uint8_t>& bytes);

  const std::string path_;
  mutable std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::optional<std::vector<uint8_t>> pending_;
  bool writing_ = false;
  bool stop_ = false;
  std::string error_;
  int writes_ = 0;
  std::thread thread_;  // last: it starts with everything above in place
};

// A session an unclean end left behind, and what restoring it would change now.
struct SessionOffer {
  std::string when;  // "2026-12-13 21:30:05", local time
  SessionFile file;
  std::vector<DifferenceRow> rows;
};

class SessionStore {
 public:
  static constexpr int kCheckMs = 1000;
  static constexpr const char* kFileName = "session.kvs";

  // $XDG_STATE_HOME/korvan-remote/session, or ~/.local/state/korvan-remote/session when
  // XDG_STATE_HOME is unset or not absolute.
  static std::string DefaultFolder();

  // background: files are written on a thread of their own (the program); otherwise at once,
  // on the caller's thread (tests on the manual clock).
  SessionStore(Editor& editor, std::string folder, bool background = true);
  ~SessionStore();
  SessionStore(const SessionStore&) = delete;
  SessionStore& operator=(const SessionStore&) = delete;

  const std::string& Folder() const { return folder_; }
  std::string Path() const { return folder_ + "/" + kFileName; }
  // Parts join before FindUnclean and Start.
  void AddPart(SessionPart part);
  // Seconds since 1970 for the file's time; tests set a fixed one.
  std::function<int64_t()> wallClock;

  // Takes the folder for this editor; false while another running editor has it (this one
  // then neither offers nor writes a session). FindUnclean and Start claim it; MarkClean and
  // the end of the editor give it up.
  bool Claim();

  // At start, before Start: the session an unclean end left behind, when restoring it would
  // change anything. A file that does not read is set aside as "damaged-STAMP.kvs" with a
  // sentence in report, and nullopt returned.
  std::optional<SessionOffer> FindUnclean(std::string& report);
  // Puts the editor's state back as the session had it. Nothing is sent to a unit.
  void Restore(const SessionOffer& offer);
  // Sets the session aside as "discarded-STAMP.kvs" (never deleted); returns its path, or ""
  // when it could not be moved (it is then overwritten by the next write).
  std::string Discard();

  // Takes the editor's state now as the state written, and checks every kCheckMs for changes.
  void Start();
  // Writes the state when it differs from the last one written.
  void CheckNow();
  // At a normal Quit: the state with the clean mark, on disk before this returns.
  void MarkClean();
  // Waits for the writes handed over so far.
  void Flush() { writer_.Flush(); }
  int WritesDone() const { return writer_.WritesDone(); }

  // Stand-alone, the set holds edits that are in no file: not the set the editor started with
  // (or last had from or gave to a unit), and not what the set file in use holds.
  bool UnsavedEdits();

  // The sections of the state now, as a session file holds them.
  std::vector<std::pair<std::string, std::vector<uint8_t>>> Capture();

 private:
  std::vector<uint8_t> SetBytes();
  std::vector<uint8_t> BankBytes(int bank);
  std::vector<DifferenceRow> Differences(const SessionFile& file);
  std::string SetAside(const std::string& kind);
  void Write(bool clean);

  Editor& editor_;
  std::string folder_;
  std::vector<SessionPart> parts_;
  SessionWriter writer_;
  std::unique_ptr<Timer> timer_;
  std::vector<std::pair<std::string, std::vector<uint8_t>>> written_;
  std::vector<uint8_t> baseline_;  // the set that holds no edits of the user's
  bool reportedError_ = false;
  int lockFd_ = -1;
};

// "YYYY-MM-DD HH:MM:SS" of seconds since 1970, local time.
std::string LocalTimeText(int64_t seconds);

}  // namespace korvan
