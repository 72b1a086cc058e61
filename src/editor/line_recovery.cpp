#include "editor/line_recovery.h"

#include <string_view>

#include "editor/data_set_diff.h"
#include "editor/editor.h"
#include "transfer/bank_slots.h"

namespace korvan {
namespace {

// Names as the unit sends them are padded with spaces; the padding does not tell units apart.
std::string_view Trimmed(std::string_view name) {
  const size_t end = name.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view{} : name.substr(0, end + 1);
}

}  // namespace

LineRecovery::LineRecovery(Editor& editor) : editor_(editor) {
  probeTimer_ = editor.scheduler().CreateTimer(TimerKind::Periodic, [this] { Probe(); });
  offerTimer_ = editor.scheduler().CreateTimer(TimerKind::OneShot, [this] { Offer(); });
}

std::string LineRecovery::ShortName() const {
  return std::string(Trimmed(unit_.name));
}

std::string LineRecovery::StatusText() const {
  switch (state_) {
    case State::Looking:
      return "Line to " + ShortName() + " lost: edits are kept, looking for it";
    case State::Reading:
    case State::Asking:
      return ShortName() + " is back: comparing its set with the editor's";
    default:
      return "";
  }
}

void LineRecovery::LineLost(const std::string& why) {
  if (state_ == State::Idle) {
    // Only a linked main window has a line to lose; the connect dialog's own searches and
    // transfers report their failures themselves.
    if (editor_.RemoteMode() == 0 || !editor_.MainWindowVisible() || editor_.ConnectDialogActive())
      return;
    unit_ = editor_.identity().current;
    for (int bank = 0; bank < kBankCount; ++bank)
      slotsAtLoss_[bank] = BankSlots(editor_.presets(), bank);
    editor_.SetRemoteMode(kRemoteStandAlone);
    editor_.replyTimers().VuTimer().Stop();
    // A transfer to or from the unit cannot finish now; its reply timers must not speak up.
    editor_.connect().AbandonTransfers();
    editor_.ui().MainCaption("Korvan Remote: Connection Lost To " + unit_.name, false);
    // Meters frozen at the last report would show signal that nobody measures.
    MeterValues silent;
    silent.silent = true;
    editor_.ui().Meters(silent);
    probeTimer_->Start(kProbeMs);
  } else if (state_ == State::Reading) {
    editor_.transfers().keepReceived = nullptr;
    editor_.connect().AbandonTransfers();
  } else if (state_ == State::Looking) {
    return;
  }
  editor_.Log("Line lost: " + why);
  state_ = State::Looking;
  editor_.ui().MainStatus(0, StatusText());
}

void LineRecovery::Probe() {
  SerialPort& port = editor_.port();
  if (state_ == State::Reading) {
    // The read ended without a set (the unit stopped answering): look again.
    if (editor_.transfers().receivingSet == 0 && unitSet_.empty() && !offerTimer_->Running()) {
      editor_.transfers().keepReceived = nullptr;
      state_ = State::Looking;
      editor_.ui().MainStatus(0, StatusText());
    }
    return;
  }
  if (state_ != State::Looking) return;
  // An adapter that is gone does not open; once it is back, a search tells who is on it.
  if (!port.OpenPort()) return;
  editor_.sender().SendSearch();
}

bool LineRecovery::TakeIdentityReply(std::span<const uint8_t> frame) {
  if (state_ == State::Idle) return false;
  // Every answer to the searches made here is taken, so none replaces the current unit.
  if (state_ != State::Looking) return true;
  const IdentityRecord r = Discovery::ReadIdentity(frame, editor_.port().openedPort);
  if (r.deviceNumber != unit_.deviceNumber || r.modelCode != unit_.modelCode ||
      Trimmed(r.name) != Trimmed(unit_.name))
    return true;
  editor_.Log("Found " + ShortName() + " again");
  StartReading();
  return true;
}

void LineRecovery::StartReading() {
  state_ = State::Reading;
  unitSet_.clear();
  editor_.ui().MainStatus(0, StatusText());
  Transfers& t = editor_.transfers();
  t.keepReceived = [this](int, std::span<const uint8_t> bytes) {
    unitSet_.assign(bytes.begin(), bytes.end());
    // Asked from the event loop, not from inside the receive.
    offerTimer_->Start(0);
  };
  editor_.ui().ProgressCaption(ConnectDialog::CaptionOf(kSetCurrent));
  t.receiveCancelled = false;
  t.sequenceRunning = false;
  t.receivingSet = kSetCurrent;
  t.ReceiveDataSet(editor_.discovery().linkKind, kSetCurrent);
}

int LineRecovery::ChangedBanks(std::vector<DifferenceRow>& rows) {
  int banks = 0;
  for (const int code : {kSetInternal, kSetCard}) {
    const int bank = code == kSetCard ? kCardBank : kInternalBank;
    std::vector<DifferenceRow> changed = BankChangesSince(editor_, code, slotsAtLoss_[bank]);
    if (changed.empty()) continue;
    banks |= code;
    rows.insert(rows.end(), changed.begin(), changed.end());
  }
  return banks;
}

void LineRecovery::Offer() {
  editor_.transfers().keepReceived = nullptr;
  if (state_ != State::Reading) return;
  state_ = State::Asking;
  // As the unit will change: its values now, the editor's after (a set that does not read is
  // one row saying so).
  std::vector<DifferenceRow> rows = ChangesToUnit(editor_, kSetCurrent, &unitSet_);
  const int banks = ChangedBanks(rows);
  if (rows.empty()) {
    Relink(false, 0);
    return;
  }
  const bool send = editor_.ui().ShowDifferences("Send edits to " + ShortName(), rows);
  // The line may have gone again while the user read the list.
  if (state_ != State::Asking) return;
  if (send)
    Relink(true, banks);
  else
    StayStandAlone();
}

void LineRecovery::Relink(bool sendEditorSet, int banks) {
  probeTimer_->Stop();
  state_ = State::Idle;
  editor_.SetRemoteMode(kRemoteLinked);
  editor_.sender().SendRemoteMode(0x40);
  editor_.ui().MainCaption("Korvan Remote: Connected To " + unit_.name, true);
  editor_.ui().MainStatus(0, FreeEqText(editor_.FreeEqProcessing()));
  editor_.Log("Linked to " + ShortName() + " again");
  if (sendEditorSet) {
    editor_.Log("Sending the edits to " + ShortName());
    if (banks != 0) {
      // The changed banks, then the current set, as storing with the unit kept in step does;
      // the unit's copies are kept first.
      ConnectDialog& dialog = editor_.connect();
      dialog.syncMask = banks | kSetCurrent;
      dialog.SynchronizeClick(false);
    } else {
      // What the unit held is kept before the editor's set replaces it.
      std::string error;
      editor_.KeepUnitCopy(kSetCurrent, unitSet_, error);
      editor_.SyncToPcExecute();
    }
  }
  unitSet_.clear();
}

void LineRecovery::StayStandAlone() {
  probeTimer_->Stop();
  state_ = State::Idle;
  unitSet_.clear();
  editor_.port().ClosePort();
  editor_.ui().MainCaption("Korvan Remote: Stand Alone Mode", false);
  editor_.Log("Edits not sent to " + ShortName() + ": stand-alone");
}

bool LineRecovery::TakeReadTimeout() {
  if (state_ != State::Reading) return false;
  editor_.transfers().keepReceived = nullptr;
  editor_.connect().AbandonTransfers();
  editor_.Log(ShortName() + " did not send its set: looking again");
  state_ = State::Looking;
  editor_.ui().MainStatus(0, StatusText());
  return true;
}

void LineRecovery::Stop() {
  if (state_ == State::Idle) return;
  probeTimer_->Stop();
  offerTimer_->Stop();
  if (state_ == State::Reading) {
    editor_.transfers().keepReceived = nullptr;
    editor_.connect().AbandonTransfers();
  }
  state_ = State::Idle;
  unitSet_.clear();
}

}  // namespace korvan
