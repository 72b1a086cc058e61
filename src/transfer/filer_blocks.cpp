// The block protocol of a Filer: sending, receiving, re-requesting and decoding blocks.

#include <algorithm>
#include <cstring>

#include "core/ui.h"
#include "link/frame_sender.h"
#include "link/serial_port.h"
#include "link/sysex.h"
#include "link/texter.h"
#include "transfer/block_stream.h"
#include "transfer/filer.h"
#include "transfer/transfer_host.h"
#include "transfer/transfers.h"

namespace korvan {
namespace {

// Larger images show the progress window; smaller ones only the hourglass.
constexpr unsigned kProgressWindowFrom = 5000;

}  // namespace

void Filer::ShowProgress(int position, int maximum) {
  Ui& ui = ui_;
  ui.ProgressBar(position, maximum);
  const int percent = maximum > 0 ? (position * 100 + maximum - 1) / maximum : 100;
  ui.ProgressPercent(std::to_string(percent) + "%");
  if (size > kProgressWindowFrom) {
    if (!progressShown_) {
      // A program image cannot be abandoned half-way: the unit would be left without one.
      ui.ProgressCancelVisible(fileType != kKindProgram && !engine_->host_.SearchPending());
      ui.ProgressBarShown(!engine_->host_.SearchPending());
      ui.ProgressShow();
      progressShown_ = true;
    }
  } else {
    ui.BusyCursor(true);
  }
}

void Filer::CloseProgress() {
  ui_.BusyCursor(false);
  if (progressShown_) ui_.ProgressClose();
  progressShown_ = false;
}

void Filer::SendBlock() {
  if (!engine_) {
    error = kFilerBadMedium;
    return;
  }
  if (buffer.empty() || size == 0) {
    error = kFilerNoFile;
    return;
  }
  const unsigned n = std::min<size_t>(size, buffer.size());
  if (!BlockProtocolCarries(n)) {
    error = kFilerIllegalData;  // its block numbers would wrap
    return;
  }
  const int total = static_cast<int>(BlockCount(n));
  if (blockNo < 0 || blockNo >= total) {
    // A request past the image's end: there is nothing there to send.
    error = kFilerIllegalData;
    return;
  }
  ShowProgress(blockNo + 1, total);
  const std::vector<uint8_t> frame =
      DataBlockFrame(std::span<const uint8_t>(buffer.data(), n), fileType,
                     engine_->frames_.Device(), static_cast<unsigned>(blockNo));
  engine_->port_.WriteFrame(frame);
  engine_->NoteSent(frame);
  if (blockNo < total - 1) {
    engine_->StartDownloadTimer();
    return;
  }
  CloseProgress();
  Transfers& t = *engine_;
  ++t.sendsCompleted;
  if (fileType == kKindProgram) {
    t.stopServing = true;
    t.host_.FirmwareSent();
  } else if (t.sequenceRunning) {
    t.host_.ContinueSendSequence(t.sendingSet);
  } else {
    t.stopServing = true;
    t.host_.SetBusy(false);
    t.sendingSet = 0;
    t.LogConnected();
  }
}

void Filer::RequestBlock() {
  if (medium < 1 || medium > 3 || !engine_) return;
  // A block request for block 0 starts the internal bank: the card bank's block 0 is asked for
  // again by name, or the unit would answer with the wrong bank.
  if (blockNo == 0 && engine_->receivingSet == kSetCard)
    engine_->RequestFile(kKindBank, kCardPresetsName);
  else
    engine_->RequestBlock(fileType, blockNo);
  engine_->StartUploadTimer();
}

void Filer::DecodeStream() {
  error = DecodeStreamInPlace(buffer, size);
}

void Filer::ReceiveBlock(int total, std::span<const uint8_t> data, uint8_t checksum) {
  if (!engine_) {
    error = kFilerBadMedium;
    return;
  }
  Transfers& t = *engine_;
  const unsigned n = static_cast<unsigned>(data.size());
  if (n > static_cast<unsigned>(SYS_EX_BLOCKSIZE)) {
    log_.Print("nrbytes > SYS_EX_BLOCKSIZE");
    return;
  }
  if (blockNo == 0) {
    log_.Print("  Receiving file");
    progressShown_ = false;
    if (total <= 0) {
      error = kFilerIllegalData;
    } else {
      size = kBlockStreamBytes * static_cast<unsigned>(total);
      AllocateBuffer();
      blocksAnnounced_ = total;
    }
    if (error) {
      ReportError(false);
      return;
    }
  }
  if (t.receiveCancelled) return;
  // Blocks after the first keep to the count block 0 announced: the buffer was made for it.
  const int blocks = blocksAnnounced_;
  const size_t at = kBlockStreamBytes * static_cast<size_t>(blockNo);
  if (blockNo < 0 || blockNo >= blocks || at + n > buffer.size()) {
    error = kFilerIllegalData;
    ReportError(false);
    return;
  }
  ShowProgress(blockNo + 1, blocks);
  std::memcpy(buffer.data() + at, data.data(), n);
  const uint8_t computed = BlockChecksum(data);
  if (checksum != computed) {
    log_.Print("    %d Checksum error %d : %d", static_cast<int>(n), checksum, computed);
    error = 0;
    RequestBlock();
    return;
  }
  if (blockNo < blocks - 1) {
    ++blockNo;
    RequestBlock();
    return;
  }
  lastBlockBytes_ = n;
  FinishReceive();
}

void Filer::FinishReceive() {
  Transfers& t = *engine_;
  // The stream ends with the last block's bytes; the length group may announce no more.
  size = static_cast<unsigned>(kBlockStreamBytes * static_cast<size_t>(blockNo)) + lastBlockBytes_;
  blockNo = -1;  // done: a repeated last block is not taken again
  DecodeStream();
  const bool decoded = error == 0;
  if (decoded && t.backingUp) {
    CloseProgress();
    std::string why;
    if (t.host_.KeepUnitCopy(t.receivingSet, std::span<const uint8_t>(buffer.data(), size), why))
      t.host_.ContinueBackup(t.receivingSet);
    else
      t.host_.BackupFailed(why);
    return;
  }
  const std::span<const uint8_t> image(buffer.data(), size);
  bool apply = decoded && !t.keepReceived;
  if (decoded && t.keepReceived) t.keepReceived(t.receivingSet, image);
  if (apply && t.askBeforeApply) {
    CloseProgress();
    if (!t.host_.ConfirmReceived(t.receivingSet, image)) {
      // The editor's data set stays, and nothing after it is received.
      apply = false;
      t.sequenceRunning = false;
    }
  }
  if (apply) {
    CloseProgress();
    if (!t.host_.KeepEditorCopy(t.receivingSet)) {
      // The editor's data set stays, and nothing after it is received.
      apply = false;
      t.sequenceRunning = false;
      log_.Print("The editor's data kept: nothing replaced");
    }
  }
  if (apply) {
    if (t.receivingSet == kSetCard) medium = kMediumDisk;
    cursor = 0;
    Unpack();
  }
  CloseProgress();
  if (error) ReportError(false);
  if (!decoded) {
    // An image that cannot be decoded is not applied, and the sequence stops with it.
    t.sequenceRunning = false;
    t.backingUp = false;
    t.receivingSet = 0;
    t.host_.SetBusy(false);
    return;
  }
  if (t.sequenceRunning) {
    t.host_.ContinueReceiveSequence(t.receivingSet);
  } else {
    t.host_.SetBusy(false);
    t.receivingSet = 0;
    t.LogConnected();
  }
}

}  // namespace korvan
