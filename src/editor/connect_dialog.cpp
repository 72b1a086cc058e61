#include "editor/connect_dialog.h"

#include <algorithm>

#include "editor/data_set_diff.h"
#include "editor/editor.h"
#include "editor/firmware_update.h"
#include "link/com_mapping.h"
#include "link/net_port.h"
#include "transfer/transfers.h"

namespace korvan {

ConnectDialog::ConnectDialog(Editor& editor) : editor_(editor) {
  ReplyTimers& timers = editor.replyTimers();
  uploadTimer_ = &timers.UploadTimer();
  downloadTimer_ = &timers.DownloadTimer();
  sendTimer_ = &timers.SendTimer();
  timers.SetOnUploadExpiry([this] { OnUploadTimer(); });
  timers.SetOnDownloadExpiry([this] { OnDownloadTimer(); });
  timers.SetOnSendExpiry([this] { OnSendTimer(); });
}

bool ConnectDialog::UnitSelected() const {
  const Discovery& d = editor_.discovery();
  return d.selected >= 0 && d.selected < static_cast<int>(d.found.size());
}

std::string ConnectDialog::UnitName() const {
  return editor_.identity().current.name;
}

void ConnectDialog::SetBusy(bool busy) {
  busy_ = busy;
  editor_.ui().BusyCursor(busy);
  view.enabled = !busy;
  if (!busy) view.stayInSyncEnabled = true;
  // The backups' note belongs to the operation that kept them.
  if (!busy) editor_.ui().ProgressNote("");
  editor_.ui().ConnectViewChanged();
}

void ConnectDialog::Open(const Settings& settings) {
  // The dialog takes over the line: a unit being looked for again is left to its search.
  editor_.recovery().Stop();
  shown_ = true;
  editor_.texter().SetDialogShown(true);
  editor_.SetMainWindowVisible(false);
  editor_.SetConnectDialogActive(true);
  editor_.SetRemoteMode(0);
  Discovery& d = editor_.discovery();
  SerialPort& port = editor_.port();
  port.ClosePort();
  port.netLines = LoadNetLines(settings);
  d.ScanPorts();

  d.linkKind = settings.ReadInt("Communication", "Medium", 0);
  view.stayInSync = settings.ReadInt("Remote", "InSync", view.stayInSync) != 0;
  view.toUnit = settings.ReadInt("Remote", "Direction", !view.toUnit) == 0;
  view.currentSet = settings.ReadInt("Remote", "DataSet", view.currentSet) != 0;
  view.internalPresets = settings.ReadInt("Remote", "SyncInternPresets", view.internalPresets) != 0;
  view.cardPresets = settings.ReadInt("Remote", "SyncCardPresets", view.cardPresets) != 0;
  int comPort = settings.ReadInt("Communication", "ComPort", 0);
  // A network line used last comes before the COM port kept from before it.
  const std::string lastNetLine = settings.ReadString(kNetLinesSection, "Chosen", "");
  for (size_t i = 0; i < port.netLines.size(); ++i)
    if (!lastNetLine.empty() && port.netLines[i].url == lastNetLine)
      comPort = kComPortCount + static_cast<int>(i) + 1;
  port.portNumber = comPort;

  if (comPort < 1) {
    if (!d.view.portBox.empty()) d.view.portSelection = 0;
  } else {
    d.ChoosePort(comPort);
    d.StartSearch();
  }
  d.LoadLastUsed(settings);
}

void ConnectDialog::Close(Settings& settings) {
  Discovery& d = editor_.discovery();
  SerialPort& port = editor_.port();
  // Only a real unit is linked: the "Virtual" entry of a failed search stays stand-alone.
  const bool realUnit = UnitSelected() && editor_.identity().current.modelCode != 0;
  if (realUnit && view.stayInSync) {
    if (port.OpenPort() && editor_.RemoteMode() != 0x80) {
      editor_.SetRemoteMode(0x80);
      editor_.sender().SendRemoteMode(0x40);
    }
  } else {
    port.ClosePort();
  }
  if (editor_.RemoteMode() != 0) {
    view.mainCaption = "Korvan Remote: Connected To " + UnitName();
    view.quickSyncEnabled = true;
  } else {
    view.mainCaption = "Korvan Remote: Stand Alone Mode";
    view.quickSyncEnabled = false;
  }
  editor_.ui().MainCaption(view.mainCaption, view.quickSyncEnabled);
  editor_.SetMainWindowVisible(true);
  settings.WriteInt("Communication", "Medium", 1);
  const bool netLineUsed =
      port.openedPort > kComPortCount &&
      port.openedPort <= kComPortCount + static_cast<int>(port.netLines.size());
  // The COM port key keeps holding a COM port; a network line is kept in its own section.
  if (!netLineUsed) settings.WriteInt("Communication", "ComPort", port.openedPort);
  if (!port.netLines.empty() || settings.HasSection(kNetLinesSection)) {
    SaveNetLines(settings, port.netLines);
    settings.WriteString(kNetLinesSection, "Chosen",
                         netLineUsed ? port.netLines[port.openedPort - kComPortCount - 1].url : "");
  }
  settings.WriteInt("Remote", "InSync", view.stayInSync ? 1 : 0);
  settings.WriteInt("Remote", "Direction", view.toUnit ? 0 : 1);
  settings.WriteInt("Remote", "DataSet", view.currentSet ? 1 : 0);
  settings.WriteInt("Remote", "SyncInternPresets", view.internalPresets ? 1 : 0);
  settings.WriteInt("Remote", "SyncCardPresets", view.cardPresets ? 1 : 0);
  d.SaveUnits(settings);
  if (!settings.Flush()) {
    const std::string why = settings.FlushError();
    editor_.Log("Settings not saved" + (why.empty() ? std::string() : ": " + why));
    // Once: the user knows after the first time, and every close would say it again.
    if (!settingsWarned_) {
      settingsWarned_ = true;
      editor_.ui().MessageBox("The settings could not be saved" +
                                  (why.empty() ? std::string() : ":\n" + why) +
                                  "\n\nThe port and the unit chosen will not be remembered.",
                              MsgIcon::Warning, MsgButtons::Ok);
    }
  }
  editor_.identity().lastUsed = editor_.identity().current;
  shown_ = false;
  editor_.SetConnectDialogActive(false);
  editor_.texter().SetDialogShown(false);
}

bool ConnectDialog::AddNetLine(const std::string& name, const std::string& url,
                               std::string& error) {
  SerialPort& port = editor_.port();
  if (!ParseNetUrl(url, error)) return false;
  if (port.netLines.size() >= static_cast<size_t>(kMaxNetLines)) {
    error = "No more than " + std::to_string(kMaxNetLines) + " network lines.";
    return false;
  }
  port.netLines.push_back({name.empty() ? url : name, url});
  Discovery& d = editor_.discovery();
  d.ListNetLines();
  d.ChoosePort(kComPortCount + static_cast<int>(port.netLines.size()));
  editor_.ui().ConnectViewChanged();
  return true;
}

bool ConnectDialog::NetLineChosen() const {
  return editor_.discovery().ChosenPort() > kComPortCount;
}

bool ConnectDialog::RemoveNetLine() {
  Discovery& d = editor_.discovery();
  SerialPort& port = editor_.port();
  const int n = d.ChosenPort();
  if (n <= kComPortCount) return false;
  // The line in use goes with its entry; a line after it moves up a number.
  if (port.IsOpen() && port.openedPort >= n) port.ClosePort();
  if (port.openedPort >= n) port.openedPort = 0;
  if (port.portNumber >= n) port.portNumber = 0;
  port.netLines.erase(port.netLines.begin() + (n - kComPortCount - 1));
  d.view.portSelection = -1;
  d.ListNetLines();
  editor_.ui().ConnectViewChanged();
  return true;
}

int ConnectDialog::NextCode(int mask, int after) {
  static constexpr int kOrder[] = {kSetCard, kSetInternal, kSetCurrent};
  bool past = after == -1;
  for (int code : kOrder) {
    if (past && (mask & code)) return code;
    if (code == after) past = true;
  }
  return 0;
}

const char* ConnectDialog::CaptionOf(int code) {
  switch (code) {
    case kSetCard:
      return "Synchronizing Card Presets";
    case kSetInternal:
      return "Synchronizing Internal Presets";
    default:
      return "Synchronizing Current Settings";
  }
}

void ConnectDialog::SynchronizeClick(bool fromButton) {
  if (!UnitSelected()) return;
  Transfers& t = editor_.transfers();
  Ui& ui = editor_.ui();
  t.sequenceRunning = true;
  SetBusy(true);
  if (fromButton) {
    syncMask = (view.cardPresets ? kSetCard : 0) | (view.internalPresets ? kSetInternal : 0) |
               (view.currentSet ? kSetCurrent : 0);
  }
  if (fromButton && !view.toUnit) {
    t.receiveCancelled = false;
    t.askBeforeApply = true;
    ContinueReceiveSequence(-1);
    return;
  }
  if (editor_.LockState() != 0) {
    ui.MessageBox(UnitName() + "\n\nis locked !", MsgIcon::Error, MsgButtons::Ok);
    t.sequenceRunning = false;
    SetBusy(false);
    return;
  }
  if (fromButton && (syncMask & (kSetCard | kSetInternal))) {
    if (ui.MessageBox("KVN-presets will be overwritten!", MsgIcon::Warning, MsgButtons::OkCancel) !=
        MsgResult::Ok) {
      t.sequenceRunning = false;
      SetBusy(false);
      return;
    }
  }
  // The unit's copies of what is about to be overwritten are kept first. The button's
  // synchronisation reads them in any case and shows what the unit loses before it goes on;
  // a store's (which keeps the unit in step with one preset) does not ask.
  BackUpUnitThen(
      syncMask,
      [this, fromButton] {
        if (!SkipMissingCard()) return;
        if (fromButton && !UnitOverwriteConfirmed()) return;
        editor_.transfers().stopServing = false;
        ContinueSendSequence(-1);
      },
      fromButton);
}

bool ConnectDialog::UnitOverwriteConfirmed() {
  std::vector<DifferenceRow> rows;
  for (int c = NextCode(syncMask, -1); c != 0; c = NextCode(syncMask, c)) {
    const std::vector<DifferenceRow> more = ChangesToUnit(editor_, c, UnitCopy(c));
    rows.insert(rows.end(), more.begin(), more.end());
  }
  if (GoOnDespite(editor_, "PC -> Korvan", rows)) return true;
  editor_.transfers().sequenceRunning = false;
  editor_.Log("Nothing was sent.");
  SetBusy(false);
  return false;
}

bool ConnectDialog::SkipMissingCard() {
  if (!cardMissing_ || !(syncMask & kSetCard)) return true;
  // The backup found no card: announcing one would only wait for an answer that never comes.
  syncMask &= ~kSetCard;
  editor_.Log("No Card Presets Found");
  editor_.ui().MessageBox("No Card Presets Found", MsgIcon::Warning, MsgButtons::Ok);
  if (syncMask != 0) return true;
  editor_.transfers().sequenceRunning = false;
  editor_.Log("Nothing was sent.");
  SetBusy(false);
  return false;
}

void ConnectDialog::NoteUnitCopy(int code, std::span<const uint8_t> image) {
  unitCopies_[code].assign(image.begin(), image.end());
}

const std::vector<uint8_t>* ConnectDialog::UnitCopy(int code) const {
  const auto it = unitCopies_.find(code);
  return it == unitCopies_.end() ? nullptr : &it->second;
}

void ConnectDialog::BackUpUnitThen(int mask, std::function<void()> then, bool read) {
  unitCopies_.clear();
  cardMissing_ = false;
  backupKeptFrom_ = editor_.BackupsKept().size();
  backupSkippedFrom_ = editor_.BackupsSkipped().size();
  if ((!editor_.Backups() && !read) || mask == 0) {
    then();
    return;
  }
  // A folder that cannot take the copies stops everything before the unit is asked for them.
  std::string why;
  if (editor_.Backups() && !editor_.Backups()->CheckFolder(why)) {
    BackupFailed(why);
    return;
  }
  backupMask_ = mask;
  backupThen_ = std::move(then);
  editor_.transfers().backingUp = true;
  ContinueBackup(-1);
}

BackupRun ConnectDialog::LastBackups() const {
  BackupRun run;
  const BackupStore* store = editor_.Backups();
  if (!store) return run;
  run.folder = store->Folder();
  const auto& kept = editor_.BackupsKept();
  const auto& skipped = editor_.BackupsSkipped();
  run.kept.assign(
      kept.begin() + static_cast<std::ptrdiff_t>(std::min(backupKeptFrom_, kept.size())),
      kept.end());
  run.skipped.assign(
      skipped.begin() + static_cast<std::ptrdiff_t>(std::min(backupSkippedFrom_, skipped.size())),
      skipped.end());
  return run;
}

void ConnectDialog::ContinueBackup(int after) {
  Transfers& t = editor_.transfers();
  // Where each copy went shows while the rest of the operation runs.
  if (after != -1) editor_.ui().ProgressNote(BackupNote(LastBackups()));
  const int c = NextCode(backupMask_, after);
  if (c != 0) {
    editor_.ui().ProgressCaption(CaptionOf(c));
    t.receivingSet = c;
    t.receiveCancelled = false;
    t.ReceiveDataSet(editor_.discovery().linkKind, c);
    return;
  }
  t.backingUp = false;
  t.receivingSet = 0;
  std::function<void()> then = std::move(backupThen_);
  backupThen_ = nullptr;
  if (then) then();
}

void ConnectDialog::BackupFailed(const std::string& why) {
  AbandonTransfers();
  editor_.Log("Backup failed: " + why);
  editor_.ui().MessageBox("Backup failed: " + why + "\nNothing was sent.", MsgIcon::Error,
                          MsgButtons::Abort);
}

void ConnectDialog::AbandonTransfers() {
  Transfers& t = editor_.transfers();
  uploadTimer_->Stop();
  downloadTimer_->Stop();
  sendTimer_->Stop();
  t.receiveCancelled = true;
  t.stopServing = true;
  t.backingUp = false;
  backupThen_ = nullptr;
  t.sequenceRunning = false;
  t.receivingSet = 0;
  t.sendingSet = 0;
  editor_.ui().ProgressClose();
  SetBusy(false);
}

void ConnectDialog::ContinueReceiveSequence(int after) {
  if (after != -1 && after != kSetCard && after != kSetInternal && after != kSetCurrent) return;
  Transfers& t = editor_.transfers();
  const int c = NextCode(syncMask, after);
  if (c == 0) {
    t.sequenceRunning = false;
    SetBusy(false);
    return;
  }
  editor_.ui().ProgressCaption(CaptionOf(c));
  t.receivingSet = c;
  // The end of the last data set ends the sequence.
  if (c == kSetCurrent) t.sequenceRunning = false;
  t.ReceiveDataSet(editor_.discovery().linkKind, c);
}

void ConnectDialog::ContinueSendSequence(int after) {
  if (after != -1 && after != kSetCard && after != kSetInternal && after != kSetCurrent) return;
  Transfers& t = editor_.transfers();
  sendTimer_->Start(SendPauseMs());
  sendTimer_->Stop();
  const int c = NextCode(syncMask, after);
  if (c != 0) {
    editor_.ui().ProgressCaption(CaptionOf(c));
    t.sendingSet = c;
    if (after == -1) {
      t.SendDataSet(editor_.discovery().linkKind, c);
    } else {
      sendTimer_->Restart();
      editor_.Log("Waiting for KVN finished");
    }
    return;
  }
  t.sequenceRunning = false;
  sendTimer_->Restart();
  editor_.Log("Waiting for KVN finished");
}

int ConnectDialog::SendPauseMs() const {
  const int free = editor_.FreeEqProcessing();
  return free < 20 ? 4500 - free * 200 : kSendPauseMs;
}

void ConnectDialog::OnSendTimer() {
  sendTimer_->Stop();
  Transfers& t = editor_.transfers();
  if (t.sequenceRunning) {
    t.SendDataSet(editor_.discovery().linkKind, t.sendingSet);
    return;
  }
  SetBusy(false);
  editor_.Log("Ok..");
}

void ConnectDialog::StartUploadTimer() {
  uploadTimer_->Start(kUploadTimeoutMs);
}
void ConnectDialog::StopUploadTimer() {
  uploadTimer_->Stop();
}
void ConnectDialog::StartDownloadTimer() {
  downloadTimer_->Start(kDownloadTimeoutMs);
}
void ConnectDialog::StopDownloadTimer() {
  downloadTimer_->Stop();
}

bool ConnectDialog::TransferTimerRunning() const {
  return uploadTimer_->Running() || downloadTimer_->Running() || sendTimer_->Running();
}

void ConnectDialog::OnUploadTimer() {
  uploadTimer_->Stop();
  if (editor_.recovery().TakeReadTimeout()) return;
  Transfers& t = editor_.transfers();
  Ui& ui = editor_.ui();
  if (t.backingUp && t.receivingSet == kSetCard) {
    // No card: there is no card bank to keep. Said so; the data sets that follow show that the
    // unit itself still answers.
    editor_.NoteBackupSkipped(kSetCard);
    cardMissing_ = true;
    ContinueBackup(kSetCard);
    return;
  }
  if (t.receivingSet == 0 && t.sendingSet == kSetCard) {
    // The card's announcement went unanswered: the unit has no card. The other data sets go.
    editor_.Log("No Card Presets Found");
    ui.MessageBox("No Card Presets Found", MsgIcon::Warning, MsgButtons::Ok);
    if (t.sequenceRunning) {
      ContinueSendSequence(kSetCard);
    } else {
      t.stopServing = true;
      t.sendingSet = 0;
      SetBusy(false);
    }
    return;
  }
  if (t.receivingSet == kSetCard) {
    ui.MessageBox("No Card Presets Found", MsgIcon::Warning, MsgButtons::Ok);
    if (t.sequenceRunning) {
      ContinueReceiveSequence(kSetCard);
    } else {
      t.receivingSet = 0;
      SetBusy(false);
    }
    return;
  }
  // The receive is over: blocks that still come must not reach the model.
  t.receiveCancelled = true;
  t.backingUp = false;
  backupThen_ = nullptr;
  t.sequenceRunning = false;
  t.receivingSet = 0;
  ui.ProgressClose();
  ui.MessageBox("No response from " + UnitName() + " !!\nCheck connection.", MsgIcon::Error,
                MsgButtons::Abort);
  editor_.Log("Check connection.");
  SetBusy(false);
}

void ConnectDialog::OnDownloadTimer() {
  downloadTimer_->Stop();
  const MsgResult r = editor_.ui().MessageBox("!! File sending not completed !!\nCheck connection.",
                                              MsgIcon::Error, MsgButtons::AbortRetry);
  editor_.transfers().sequenceRunning = false;
  if (r == MsgResult::Retry) {
    // The search keeps the dialog busy until it ends.
    SetBusy(false);
    editor_.discovery().StartSearch();
  } else {
    CancelClick();
    editor_.Log("Check connection.");
    SetBusy(false);
  }
}

void ConnectDialog::CancelClick() {
  // Whatever the transfer had pending ends with it: its reply timers (a stalled unit is not
  // reported after the user gave up on it), the rest of its sequence, and the rest of a backup
  // with what was to follow it.
  AbandonTransfers();
  Transfers& t = editor_.transfers();
  t.LogConnected();
  t.receiver.FreeBuffer();
}

void ConnectDialog::UpdateClick() {
  if (!UnitSelected()) return;
  editor_.transfers().stopServing = false;
  editor_.ui().ProgressCaption("Updating Software..");
  StartFirmwareUpdate(editor_);
}

}  // namespace korvan
