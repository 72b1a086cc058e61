#pragma once
// The connect dialog without its widgets: the busy state, the settings it reads and writes,
// the order in which the chosen data sets are moved, the reply timers of the transfers with
// their messages, the progress window's Cancel and the firmware update button.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/scheduler.h"
#include "core/settings.h"
#include "editor/backup_report.h"
#include "link/reply_timers.h"

namespace korvan {

class Editor;

// What the dialog's own controls hold (the identity controls are Discovery's).
struct ConnectView {
  bool toUnit = false;  // "PC -> Korvan" chosen; else "Korvan -> PC"
  bool currentSet = true;
  bool internalPresets = true;
  bool cardPresets = true;
  bool stayInSync = true;
  bool stayInSyncEnabled = false;  // until the first operation ends
  bool enabled = true;             // the dialog and its buttons: exactly when idle
  // The main window as closing the dialog leaves it.
  std::string mainCaption = "Korvan Remote: Stand Alone Mode";
  bool quickSyncEnabled = false;  // "Quick Synchronize To KVN"
};

class ConnectDialog {
 public:
  static constexpr int kUploadTimeoutMs = ReplyTimers::kUploadMs;
  static constexpr int kDownloadTimeoutMs = ReplyTimers::kDownloadMs;
  static constexpr int kSendPauseMs = ReplyTimers::kSendMs;

  explicit ConnectDialog(Editor& editor);
  ConnectDialog(const ConnectDialog&) = delete;
  ConnectDialog& operator=(const ConnectDialog&) = delete;

  // Opening: stand-alone, port closed and rescanned, the settings read, a search on the saved
  // port. Closing: linked to the selected unit or stand-alone, the settings written.
  void Open(const Settings& settings);
  void Close(Settings& settings);
  bool Shown() const { return shown_; }

  // "Add network line…": the line is listed and chosen (not searched yet). False with a
  // sentence in error when url is no network line, or the list is full.
  bool AddNetLine(const std::string& name, const std::string& url, std::string& error);
  // "Remove": the chosen network line leaves the list; false when no network line is chosen.
  bool RemoveNetLine();
  // True when the chosen entry is a network line.
  bool NetLineChosen() const;

  void SetBusy(bool busy);
  bool Busy() const { return busy_; }

  // "&Synchronize" (fromButton) or the store dialog after it has set syncMask.
  void SynchronizeClick(bool fromButton);
  // after: -1 to start, else the data-set code just done.
  void ContinueReceiveSequence(int after);
  void ContinueSendSequence(int after);
  // "Software &Update Service".
  void UpdateClick();
  // Pulls the unit's copies of the data sets in mask into the backup folder, then runs then; at
  // once when the editor keeps no backups, unless read is set: the copies are then read all the
  // same (for UnitCopy). A unit that does not answer ends it with "No response from ..." and
  // then is not run; a unit without a card only skips the card.
  void BackUpUnitThen(int mask, std::function<void()> then, bool read = false);
  // The unit's copy of a data set read by the last BackUpUnitThen (null when none came).
  void NoteUnitCopy(int code, std::span<const uint8_t> image);
  const std::vector<uint8_t>* UnitCopy(int code) const;
  void ContinueBackup(int after);
  // What the last backup kept (and found missing); empty when the editor keeps no backups.
  BackupRun LastBackups() const;
  // A copy that could not be written: the backup ends, what was to follow it is not done, and
  // the user is told why.
  void BackupFailed(const std::string& why);
  // Ends whatever transfer runs (timers, flags, progress window, busy state) without a word.
  void AbandonTransfers();
  // The progress window's Cancel.
  void CancelClick();

  // The reply timers of the transfers.
  void StartUploadTimer();
  void StopUploadTimer();
  void StartDownloadTimer();
  void StopDownloadTimer();
  bool UploadTimerRunning() const { return uploadTimer_->Running(); }
  bool DownloadTimerRunning() const { return downloadTimer_->Running(); }
  bool SendTimerRunning() const { return sendTimer_->Running(); }
  int SendTimerInterval() const { return sendTimer_->Interval(); }
  // True while UploadTimer, DownloadTimer or SendTimer runs: the main timer then waits.
  bool TransferTimerRunning() const;

  // The pause a unit is given after a data set before the next one (or the end): the less
  // processing it reports free, the longer it needs to take the set in.
  int SendPauseMs() const;

  // The next code of mask after `after` in the order card, internal, current; 0 when none.
  static int NextCode(int mask, int after);
  static const char* CaptionOf(int code);

  int syncMask = 0;
  ConnectView view;
  // The copies the running firmware update kept before it sent the program, for its last word.
  BackupRun updateBackups;

 private:
  void OnUploadTimer();
  void OnDownloadTimer();
  void OnSendTimer();
  bool UnitSelected() const;
  // PC -> Korvan: what the unit holds against what goes, and the go-on before anything is sent.
  bool UnitOverwriteConfirmed();
  // PC -> Korvan after a backup that found no card: the card is left out, said so; false when
  // nothing is left to send.
  bool SkipMissingCard();
  std::string UnitName() const;

  Editor& editor_;
  int backupMask_ = 0;
  bool cardMissing_ = false;  // the last backup's card request went unanswered
  std::map<int, std::vector<uint8_t>> unitCopies_;
  // Where the last backup's entries start in the editor's lists of copies kept and skipped.
  size_t backupKeptFrom_ = 0;
  size_t backupSkippedFrom_ = 0;
  std::function<void()> backupThen_;
  bool busy_ = false;
  bool shown_ = false;
  bool settingsWarned_ = false;  // the user was told the settings file cannot be written
  // The editor's reply timers.
  Timer* uploadTimer_;
  Timer* downloadTimer_;
  Timer* sendTimer_;
};

}  // namespace korvan
