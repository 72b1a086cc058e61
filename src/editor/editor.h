#pragma once
// One editor session: owns the parameter model, the device link and (as it is built) the
// transfer engine, with every piece of program-wide state. Two editors share nothing.

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/fd_watcher.h"
#include "core/scheduler.h"
#include "core/ui.h"
#include "editor/connect_dialog.h"
#include "editor/file_commands.h"
#include "editor/line_recovery.h"
#include "editor/main_timer.h"
#include "link/discovery.h"
#include "link/dispatcher.h"
#include "link/error_popup.h"
#include "link/frame_sender.h"
#include "link/identity.h"
#include "link/link_hooks.h"
#include "link/live_exchange.h"
#include "link/port_device.h"
#include "link/receive_parser.h"
#include "link/reply_timers.h"
#include "link/serial_port.h"
#include "link/status_monitor.h"
#include "link/texter.h"
#include "model/ab_compare.h"
#include "model/edit_history.h"
#include "model/model.h"
#include "model/presets.h"
#include "transfer/backup_store.h"
#include "transfer/chunk_codec.h"
#include "transfer/transfer_host.h"
#include "transfer/transfers.h"
#include "window/screens.h"

namespace korvan {

// Where the editor's link meets the machine.
struct LinkEnvironment {
  PortSystem* ports = nullptr;   // null: no serial ports (stand-alone only)
  FdWatcher* watcher = nullptr;  // null: received bytes wait for the 50 ms CommTimer
  // Folder of the log "test.txt" ("" = the working directory, as the program runs; nullopt = no
  // log file, so an editor made for a test or a file command leaves no file behind).
  std::optional<std::string> logFolder = std::nullopt;
  // Folder of the backups kept before a data set is overwritten (nullopt = none kept, as for
  // a test; the program passes BackupStore::DefaultFolder()).
  std::optional<std::string> backupFolder = std::nullopt;
};

class Editor : public ModelHost, public LinkHooks, public PresetHost, public TransferHost {
 public:
  // ui, scheduler and what env points to must outlive the editor. Starts as the program does:
  // modules at their defaults, the default preset, the factory bank in the internal presets.
  Editor(Ui& ui, Scheduler& scheduler, LinkEnvironment env = {});
  ~Editor() override;
  Editor(const Editor&) = delete;
  Editor& operator=(const Editor&) = delete;

  Model& model() { return model_; }
  const Model& model() const { return model_; }
  Ui& ui() { return ui_; }
  Scheduler& scheduler() { return scheduler_; }
  PresetStore& presets() { return presets_; }
  const PresetStore& presets() const { return presets_; }
  ChunkCodec& chunks() { return chunks_; }
  FileCommands& files() { return files_; }
  Transfers& transfers() { return transfers_; }
  ConnectDialog& connect() { return connect_; }
  // Null when the editor keeps no backups.
  const BackupStore* Backups() const { return backups_.get(); }
  void SetBackupFolder(const std::optional<std::string>& folder) {
    backups_ = folder ? std::make_unique<BackupStore>(*folder) : nullptr;
  }

  // The device link.
  Texter& texter() { return texter_; }
  SerialPort& port() { return port_; }
  UnitIdentity& identity() { return identity_; }
  FrameSender& sender() { return sender_; }
  Discovery& discovery() { return discovery_; }
  Dispatcher& dispatcher() { return dispatcher_; }
  ReceiveParser& parser() { return parser_; }

  // The live exchange, the status reports and the connect dialog's reply timers.
  LiveExchange& live() { return live_; }
  StatusMonitor& status() { return status_; }
  ErrorPopup& errorPopup() { return errorPopup_; }
  ReplyTimers& replyTimers() { return replyTimers_; }
  MainTimer& mainTimer() { return mainTimer_; }
  // Finding a linked unit again after its line went away.
  LineRecovery& recovery() { return recovery_; }

  // RemoteMode (also PresetHost's): 0 stand-alone, 0x80 linked (edits are queued and sent). The
  // live exchange keeps it.
  int RemoteMode() const override { return live_.RemoteMode(); }
  void SetRemoteMode(int mode) override { live_.SetRemoteMode(mode); }

  // ModelHost: the model's links to the send queue, the unit's lock state and the user.
  bool QueueForSend(MCtrl& control) override;
  int LockState() const override { return status_.LockState; }
  // A change refused while the unit is locked: ErrorType 12 and the error popup.
  void ShowErrorPopup(const std::string& line1, const std::string& line2) override;
  MsgResult MessageBox(const std::string& text, MsgIcon icon, MsgButtons buttons) override;
  void UserEdited(const MCtrl& control, int previous) override {
    history_.UserEdit(control, previous);
  }

  // The lock state the unit reported last (0: none).
  void SetLockState(int state) { status_.LockState = state; }
  // For a local operation the unit's lock forbids (preset recall, output configuration): true,
  // with ErrorType 12 and the popup, while the unit reports a lock.
  bool RefuseWhileLocked();

  // Sends SYSEX_STATUS_REQUEST with the meter selectors and starts VuTimer when it was written.
  void SendStatusRequest();
  // True while VuTimer, TimeoutTimer (or a pending search retry), UploadTimer, DownloadTimer or
  // SendTimer runs: the main timer then keeps off the line.
  bool ReplyTimerRunning() const;
  // Re-reads the unit's current set (the error popup after "Not enough EQ-bands available").
  void QuickSynchronize() { SyncToKVNExecute(false); }

  // Window state the main timer consults.
  bool MainWindowVisible() const { return mainWindowVisible_; }
  void SetMainWindowVisible(bool visible) { mainWindowVisible_ = visible; }
  bool ConnectDialogActive() const { return connectDialogActive_; }
  void SetConnectDialogActive(bool active) { connectDialogActive_ = active; }

  // LinkHooks (and TransferHost): the connect dialog, the live exchange (status, changes) and the
  // transfer entries.
  void SetBusy(bool busy) override;
  void ShowConnectDialog() override { ui_.ShowConnectDialog(); }
  bool TakeIdentityReply(std::span<const uint8_t> frame) override {
    return recovery_.TakeIdentityReply(frame);
  }
  void OnStatusFrame(std::span<const uint8_t> frame) override;
  void OnParamChangesFrame(std::span<const uint8_t> frame) override;
  void OnDataBlockFrame(std::span<const uint8_t> f) override { transfers_.OnDataBlock(f); }
  void OnEntryListFrame(std::span<const uint8_t> f) override { transfers_.OnEntryList(f); }
  void OnBlockRequestFrame(std::span<const uint8_t> f) override { transfers_.OnBlockRequest(f); }
  void OnFileRequestFrame(std::span<const uint8_t> f) override { transfers_.OnFileRequest(f); }

  // The connect dialog's busy state (disabled, hourglass cursor).
  bool Busy() const { return connect_.Busy(); }

  // The free EQ processing the unit reported last (or the stand-alone estimate's).
  int FreeEqProcessing() const { return status_.FreeEqProcessing; }
  void SetFreeEqProcessing(int value) { status_.FreeEqProcessing = value; }

  // PresetHost (and RemoteMode above). Sends the current set to the unit; nothing happens
  // stand-alone or when the unit is locked. Each request while linked is counted.
  void SyncToPcExecute() override;
  int SyncToPcRequests() const { return syncToPcRequests_; }
  // Quick Synchronize To KVN: brings the unit's current set into the editor (linked only),
  // after showing what differs when askFirst.
  void SyncToKVNExecute(bool askFirst = true);

  // TransferHost: the connect dialog's sequences and the firmware update go on as each data
  // set or image is done.
  void ContinueReceiveSequence(int after) override { connect_.ContinueReceiveSequence(after); }
  void ContinueSendSequence(int after) override { connect_.ContinueSendSequence(after); }
  void ContinueBackup(int after) override { connect_.ContinueBackup(after); }
  void BackupFailed(const std::string& why) override { connect_.BackupFailed(why); }
  bool ConfirmReceived(int code, std::span<const uint8_t> image) override;
  void LineEchoes() override;
  void FirmwareSent() override;
  int LinkKind() const override { return discovery_.linkKind; }
  bool SearchPending() const override { return discovery_.searchPending; }

  // Backups (TransferHost's): the editor's own copy of a data set (before a received one
  // replaces it) and a copy received from the unit (before it is overwritten). Each logs
  // "Backup: PATH".
  // The editor's copy that cannot be kept: false unless the user chose to go on without it.
  bool KeepEditorCopy(int code) override;
  bool KeepUnitCopy(int code, std::span<const uint8_t> image, std::string& error) override;
  // A data set the unit did not send for its backup (no card): there was nothing to keep.
  void NoteBackupSkipped(int code);
  // The paths of every backup kept so far, and the data sets skipped.
  const std::vector<std::string>& BackupsKept() const { return backupsKept_; }
  const std::vector<int>& BackupsSkipped() const { return backupsSkipped_; }
  void RefreshDisplayPage() override { ui_.RefreshDisplayPage(); }
  bool ConfirmOverwrite(const std::string& title, std::span<const uint16_t> image,
                        std::span<const DifferenceRow> extra) override;
  void StepBegins(const std::string& name) override { history_.BeginStep(name); }
  void StepEnds() override { history_.EndStep(); }

  // Undo and redo of the user's steps, and the A/B comparison. Each is refused with the popup
  // while the unit reports a lock, asks before overwriting a change made on the unit's panel,
  // and leaves "Edited !" as the values it sets.
  EditHistory& history() { return history_; }
  bool Undo();
  bool Redo();
  // "Undo Output 3 gain" ("Undo" when there is nothing to undo), "Redo ...".
  std::string UndoCaption() const;
  std::string RedoCaption() const;
  ABCompare& ab() { return ab_; }
  // Switches to the other of A and B: only the differing controls change (and are sent).
  void SwitchAB();
  // The rows of differences between the current set and image, with the window's scales.
  std::vector<DifferenceRow> Differences(std::span<const uint16_t> image);
  // Forgets the history and the A/B states (a set received from the unit).
  void NewHistory() override;

  // The window's screens of bindings, built once by the window (BuildScreens); null before.
  Screens* screens() { return screens_.get(); }
  Screens& BuildScreens();

  // A line for the diagnostic log.
  void Log(const std::string& line);

  // While on, nothing waits for the user: a question takes its first answer (Yes, OK), an
  // overwrite goes on without its list of differences, and the texts of the model's boxes are
  // kept for TakeUnattendedBoxes instead of shown. An instruction from a remote control is its
  // own confirmation, and a box would stall the show it runs.
  void SetUnattended(bool on) { unattended_ = on; }
  bool Unattended() const { return unattended_; }
  std::vector<std::string> TakeUnattendedBoxes() { return std::exchange(unattendedBoxes_, {}); }

  // The program ends (Quit, the window's close box): whatever runs is abandoned, and said so
  // in the log, every timer that could still speak or write is stopped, and the port is
  // closed. Nothing reopens it afterwards.
  void ShutDown();
  bool ShutDownDone() const { return shutDown_; }

 private:
  Ui& ui_;
  Scheduler& scheduler_;
  Model model_;
  bool mainWindowVisible_ = true;
  bool connectDialogActive_ = false;

  NoPortSystem noPorts_;
  Texter texter_;
  SerialPort port_;
  UnitIdentity identity_;
  FrameSender sender_;
  Discovery discovery_;
  Dispatcher dispatcher_;
  ReceiveParser parser_;
  LiveExchange live_;
  ErrorPopup errorPopup_;
  StatusMonitor status_;
  ReplyTimers replyTimers_;

  int syncToPcRequests_ = 0;
  bool shutDown_ = false;
  PresetStore presets_;
  ChunkCodec chunks_;
  FileCommands files_;
  Transfers transfers_;
  ConnectDialog connect_;
  std::unique_ptr<BackupStore> backups_;
  std::vector<std::string> backupsKept_;
  std::vector<int> backupsSkipped_;
  std::unique_ptr<Screens> screens_;
  EditHistory history_;
  ABCompare ab_;
  LineRecovery recovery_;
  bool unattended_ = false;
  std::vector<std::string> unattendedBoxes_;
  MainTimer mainTimer_;  // last: it starts ticking

  void ReadFactoryBank();
  bool TakeBack(bool undo);
  void AfterApply(const ParameterImage& before);
};

}  // namespace korvan
