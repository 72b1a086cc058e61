/*
 * Builds one editor session and routes between its parts. The constructor creates the model, the
 * link chain and the transfer pieces, then connects the port's tick and hang-up, the VU timer's
 * expiry and the status monitor's EQ-band callback, and loads the factory bank. Host callbacks
 * from the model, the link and the transfers arrive here and are passed on to the connect dialog,
 * the transfers, the live exchange or the history. Undo, redo and the A/B switch all pass through
 * the history and then AfterApply, which may send the whole set again. ShutDown stops every timer
 * and closes the port only once.
 */
#include "editor/editor.h"

#include "editor/data_set_diff.h"
#include "editor/firmware_update.h"
#include "model/control_ids.h"
#include "transfer/factory_bank.h"
#include "transfer/filer.h"

namespace korvan {

// Members are built in the order they are declared, not in this list's order; each part is
// declared after the parts it is handed. Without a port system, port_ uses the editor's own
// noPorts_.
Editor::Editor(Ui& ui, Scheduler& scheduler, LinkEnvironment env)
    : ui_(ui),
      scheduler_(scheduler),
      model_(this),
      texter_(ui, env.logFolder),
      port_(env.ports ? *env.ports : noPorts_, scheduler, texter_, env.watcher),
      sender_(port_, texter_, identity_),
      discovery_(port_, sender_, texter_, ui, scheduler, *this, identity_),
      dispatcher_(texter_, port_, discovery_, *this),
      parser_(port_, texter_, dispatcher_),
      live_(model_, port_, sender_, texter_),
      errorPopup_(ui, scheduler),
      status_(ui, errorPopup_, identity_),
      replyTimers_(scheduler),
      presets_(model_, this),
      chunks_(model_, presets_, ui, this),
      files_(*this),
      transfers_(chunks_, port_, sender_, replyTimers_, texter_, ui, *this),
      connect_(*this),
      history_(model_, presets_, [&scheduler] { return scheduler.NowMs(); }),
      recovery_(*this),
      mainTimer_(*this, scheduler) {
  // Without a folder, backups_ stays null, and KeepEditorCopy and KeepUnitCopy then keep nothing.
  if (env.backupFolder) backups_ = std::make_unique<BackupStore>(*env.backupFolder);
  port_.SetTickHandler([this] { parser_.ReceiveTick(); });
  status_.SetOnNoEqBands([this] { QuickSynchronize(); });
  port_.SetHangUpHandler([this] {
    const std::string fault = port_.LineFault();
    // A network line that failed says why at once, not after the search's time-out.
    if (!fault.empty()) discovery_.EndSearchSoon();
    // With no fault text, the reason given to recovery is a plain hang-up.
    recovery_.LineLost(fault.empty() ? "the line hung up" : fault);
  });
  replyTimers_.SetOnVuExpiry([this] { recovery_.LineLost("no answer to status requests"); });
  presets_.InitNameLists();
  presets_.InitSnapshots();
  presets_.InitDefaultPreset();
  ReadFactoryBank();
}

// Unpacks the built-in bank through a Filer as if it came from a file: fileType 0, the built-in
// medium, and size set to the whole bank.
void Editor::ReadFactoryBank() {
  Filer f(chunks_, ui_, texter_);
  f.fileType = 0;
  f.medium = kMediumBuiltIn;
  const std::span<const uint8_t> bank = FactoryBank();
  f.buffer.assign(bank.begin(), bank.end());
  f.size = static_cast<unsigned>(bank.size());
  f.Unpack();
}

// The port is closed before the members are destroyed in reverse order, mainTimer_ first.
Editor::~Editor() {
  port_.ClosePort();
}

bool Editor::QueueForSend(MCtrl& control) {
  return live_.QueueForSend(control);
}

void Editor::ShowErrorPopup(const std::string&, const std::string&) {
  // The model refuses with "Cannot change Parameter" / "Parameter is locked", which are the
  // popup's texts for ErrorType 12.
  status_.ShowLockedRefusal();
}

bool Editor::RefuseWhileLocked() {
  // Any LockState other than 0 counts as locked: the popup is shown and true is returned.
  if (status_.LockState == 0) return false;
  status_.ShowLockedRefusal();
  return true;
}

void Editor::SendStatusRequest() {
  // VuTimer starts only when the request was written; OnStatusFrame stops it, and its expiry is
  // treated as a lost line.
  if (sender_.SendStatusRequest(status_.dynSelector, status_.limSelector))
    replyTimers_.VuTimer().Start(ReplyTimers::kVuMs);
}

bool Editor::ReplyTimerRunning() const {
  // The discovery search timer also counts, so the main timer keeps off the line during a search
  // too.
  return replyTimers_.AnyRunning() || discovery_.SearchTimerRunning();
}

void Editor::OnStatusFrame(std::span<const uint8_t> frame) {
  replyTimers_.VuTimer().Stop();
  status_.OnStatusFrame(frame);
}

void Editor::OnParamChangesFrame(std::span<const uint8_t> frame) {
  // The panel's changes are not the user's: the edit session before them ends here.
  history_.Settle();
  live_.OnParamChangesFrame(frame);
}

MsgResult Editor::MessageBox(const std::string& text, MsgIcon icon, MsgButtons buttons) {
  // Unattended, no box is shown and the first button's answer is returned at once.
  if (unattended_) {
    unattendedBoxes_.push_back(text);
    return FirstButton(buttons);
  }
  return ui_.MessageBox(text, icon, buttons);
}

void Editor::SetBusy(bool busy) {
  connect_.SetBusy(busy);
}

void Editor::LineEchoes() {
  // The transfer is abandoned before the box is shown, so nothing keeps running on the echoing
  // line while the box waits.
  connect_.AbandonTransfers();
  ui_.MessageBox("COM port in loop mode ?!?!", MsgIcon::Error, MsgButtons::Ok);
}

void Editor::FirmwareSent() {
  FinishFirmwareUpdate(*this);
}

void Editor::SyncToPcExecute() {
  // Stand-alone does nothing and counts nothing. When linked, the request is counted even if the
  // lock then stops it.
  if (RemoteMode() == 0) return;
  ++syncToPcRequests_;
  if (LockState() != 0) {
    ui_.MessageBox(identity_.current.name + "\n\nis locked !", MsgIcon::Error, MsgButtons::Ok);
    return;
  }
  transfers_.stopServing = false;
  // A single data set, not a sequence, so no next set follows it.
  transfers_.sequenceRunning = false;
  transfers_.sendingSet = kSetCurrent;
  transfers_.SendDataSet(discovery_.linkKind, kSetCurrent);
}

void Editor::SyncToKVNExecute(bool askFirst) {
  if (RemoteMode() == 0) return;
  // A single receive of the current set; askFirst decides whether the differences are shown before
  // it is applied.
  transfers_.receiveCancelled = false;
  transfers_.askBeforeApply = askFirst;
  transfers_.sequenceRunning = false;
  transfers_.receivingSet = kSetCurrent;
  transfers_.ReceiveDataSet(discovery_.linkKind, kSetCurrent);
}

bool Editor::KeepEditorCopy(int code) {
  // Returns true (go on) when backups are off, the code is not a data set, or the packed set is
  // empty; only a pack or a keep that fails asks the user.
  if (!backups_ || (code != kSetCard && code != kSetInternal && code != kSetCurrent)) return true;
  Filer f(chunks_, ui_, texter_);
  f.fileType = Transfers::FileTypeOf(code);
  f.medium = code == kSetCard ? kMediumDisk : kMediumSerial;  // which bank is packed
  f.Pack();
  std::string error;
  std::string path;
  if (f.error)
    error = "it could not be packed";
  else if (f.size == 0)
    return true;  // nothing to keep
  else
    path = backups_->Keep(std::string("editor-") + DataSetName(code), f.fileType,
                          std::span<const uint8_t>(f.buffer.data(), f.size), error);
  if (!path.empty()) {
    backupsKept_.push_back(path);
    Log("Backup: " + path);
    return true;
  }
  Log("Backup failed: " + error);
  // Without a copy nothing could bring the editor's data back: the user decides.
  return ui_.MessageBox(std::string("The editor's ") + DataSetTitle(code) +
                            " cannot be backed up before the unit's replaces it:\n" + error +
                            "\n\nGo On replaces it without a copy; Cancel keeps the editor's.",
                        MsgIcon::Warning, MsgButtons::GoOnCancel) == MsgResult::Ok;
}

bool Editor::KeepUnitCopy(int code, std::span<const uint8_t> image, std::string& error) {
  // The copy is noted first, so UnitCopy has it even when backups are off. Units are numbered from
  // 1 in the file name, so deviceNumber 0 gives "unit1-".
  connect_.NoteUnitCopy(code, image);
  if (!backups_) return true;
  const std::string prefix =
      "unit" + std::to_string(identity_.current.deviceNumber + 1) + "-" + DataSetName(code);
  const std::string path = backups_->Keep(prefix, Transfers::FileTypeOf(code), image, error);
  if (!path.empty()) backupsKept_.push_back(path);
  Log(path.empty() ? "Backup failed: " + error : "Backup: " + path);
  return !path.empty();
}

void Editor::NoteBackupSkipped(int code) {
  backupsSkipped_.push_back(code);
  Log(std::string("Backup: no ") + DataSetName(code) + " presets in the unit");
}

bool Editor::ConfirmOverwrite(const std::string& title, std::span<const uint16_t> image,
                              std::span<const DifferenceRow> extra) {
  // The history is settled even when unattended; unattended, the check then goes on without any
  // window.
  history_.Settle();
  if (unattended_) return true;
  std::vector<DifferenceRow> rows = Differences(image);
  rows.insert(rows.end(), extra.begin(), extra.end());
  return rows.empty() || ui_.ShowDifferences(title, rows);
}

bool Editor::ConfirmReceived(int code, std::span<const uint8_t> image) {
  return ConfirmDataSet(*this, std::string("Korvan -> PC: ") + DataSetTitle(code), code, image);
}

// The editor's current image is now and image is after; the delay unit sets the rows' scale.
std::vector<DifferenceRow> Editor::Differences(std::span<const uint16_t> image) {
  TextContext context;
  context.delayUnit = model_.SetupValue(mc::DelayUnit);
  return ImageDifferences(history_.Layout(), presets_.Image(), image, context);
}

std::string Editor::UndoCaption() const {
  const std::string name = history_.UndoName();
  return name.empty() ? "Undo" : "Undo " + name;
}

std::string Editor::RedoCaption() const {
  const std::string name = history_.RedoName();
  return name.empty() ? "Redo" : "Redo " + name;
}

bool Editor::Undo() {
  return TakeBack(true);
}
bool Editor::Redo() {
  return TakeBack(false);
}

bool Editor::TakeBack(bool undo) {
  // Checks in this order: something to take back, the unit's lock, then a question if the step
  // overwrites panel changes (not asked when unattended).
  if (undo ? !history_.CanUndo() : !history_.CanRedo()) return false;
  if (RefuseWhileLocked()) return false;
  if (history_.Overwrites(undo) > 0 && !unattended_ &&
      ui_.MessageBox(std::string("Changes made on the unit's panel will be overwritten.\n\n") +
                         (undo ? "Undo anyway?" : "Redo anyway?"),
                     MsgIcon::Question, MsgButtons::YesNo) != MsgResult::Yes)
    return false;
  // The image from before the step is kept for ab_ and for AfterApply's comparison; a negative
  // side leaves the A/B state as it is.
  const ParameterImage current = presets_.Image();
  const HistoryStep* step = undo ? history_.Undo() : history_.Redo();
  if (!step) return false;
  const int side = undo ? step->sideBefore : step->sideAfter;
  if (side >= 0) ab_.Enter(side, current);
  AfterApply(current);
  return true;
}

void Editor::SwitchAB() {
  if (RefuseWhileLocked()) return;
  history_.Settle();
  const int from = ab_.Side();
  // For example, on A (0) the target is B (1). ab_.Enter is given the current image and returns
  // the target, which is applied as one named step recorded with from and to.
  const int to = 1 - from;
  const ParameterImage current = presets_.Image();
  const ParameterImage target = ab_.Enter(to, current);
  history_.BeginStep(to == 0 ? "Switch to A" : "Switch to B");
  history_.ApplyTarget(target);
  history_.EndStep(from, to);
  AfterApply(current);
}

void Editor::NewHistory() {
  history_.Clear();
  ab_.Reset();
}

void Editor::AfterApply(const ParameterImage& before) {
  // Edited shows when either flag is set.
  ui_.EditedMark(model_.EditedFlag || model_.LoadedEditedFlag);
  ui_.RefreshDisplayPage();
  // Names and reserved words travel only with the whole set.
  if (history_.Layout().DiffersBeyondControls(before, presets_.Image())) SyncToPcExecute();
}

Screens& Editor::BuildScreens() {
  // Built on the first call; later calls return the same screens.
  if (!screens_) screens_ = std::make_unique<Screens>(model_);
  return *screens_;
}

void Editor::ShutDown() {
  // Runs only once. The log line is written only if a transfer, the busy state or a transfer timer
  // was active. Stopping follows this order, and remote mode 0 comes before the port is closed.
  if (shutDown_) return;
  shutDown_ = true;
  const Transfers& t = transfers_;
  if (t.receivingSet != 0 || t.sendingSet != 0 || t.backingUp || Busy() ||
      connect_.TransferTimerRunning())
    Log("Transfer abandoned: the program ends");
  connect_.AbandonTransfers();
  recovery_.Stop();
  discovery_.StopSearch();
  replyTimers_.VuTimer().Stop();
  // Nothing may write (and so reopen the port) any more: stand-alone, the main timer keeps off
  // the line.
  live_.SetRemoteMode(0);
  port_.ClosePort();
}

void Editor::Log(const std::string& line) {
  texter_.Print("%s", line.c_str());
}

}  // namespace korvan
