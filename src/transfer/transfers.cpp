/*
 * Drives block transfers between editor and unit. SendDataSet and ReceiveDataSet prepare the
 * sender or receiver Filer and write the first request or announcement. The On... handlers take
 * incoming block-protocol frames, stop the matching reply timer and pass blocks to the Filers.
 * Each request written is also kept in lastSent_, so Echoed can tell the line's echo of that frame
 * from a real answer. receiveCancelled and stopServing decide which data blocks and block requests
 * are taken.
 */
#include "transfer/transfers.h"

#include <algorithm>

#include "link/frame_sender.h"
#include "link/serial_port.h"
#include "link/sysex.h"
#include "link/texter.h"
#include "transfer/block_stream.h"
#include "transfer/transfer_host.h"

namespace korvan {
namespace {

constexpr size_t kDataBlockOverhead = 15;  // header 13, checksum, F7

}  // namespace

Transfers::Transfers(ChunkCodec& codec, SerialPort& port, FrameSender& frames, ReplyTimers& timers,
                     Texter& log, Ui& ui, TransferHost& host)
    : receiver(codec, ui, log, this),
      sender(codec, ui, log, this),
      port_(port),
      frames_(frames),
      timers_(timers),
      log_(log),
      host_(host) {}

void Transfers::LogConnected() {
  if (host_.LinkKind() == 1)
    log_.Print("Connected thru COM port %d", port_.openedPort);
  else
    log_.Print("Connected thru MIDI");
}

void Transfers::RequestBlock(int kind, int block) {
  frames_.SendBlockRequest(kind, block);
  NoteSent(MakeBlockRequest(frames_.Device(), kind, block));
}

void Transfers::RequestFile(int kind, std::string_view name) {
  frames_.SendFileRequest(kind, name);
  NoteSent(MakeFileRequest(frames_.Device(), kind, name));
}

void Transfers::AnnounceFile(int kind, std::string_view name) {
  frames_.SendFileAnnounce(kind, name);
  NoteSent(MakeFileAnnounce(frames_.Device(), kind, name));
}

bool Transfers::Echoed(std::span<const uint8_t> frame) {
  // Echoes are checked only while a receive runs or requests are served; otherwise any frame just
  // clears the remembered one.
  const bool running = receivingSet != 0 || !stopServing;
  if (!running || lastSent_.empty() ||
      !std::equal(frame.begin(), frame.end(), lastSent_.begin(), lastSent_.end())) {
    // An answer: what was written before it can no longer come back as an echo.
    lastSent_.clear();
    return false;
  }
  lastSent_.clear();
  host_.LineEchoes();
  return true;
}

void Transfers::ServeBlockRequest(int type, int block) {
  sender.error = 0;
  if (!port_.OpenPort()) {
    log_.Print("  No COM port");
    return;
  }
  // A request for a kind other than the one prepared is refused: Store is skipped, so no block
  // goes out.
  if (type != sender.fileType) sender.error = kFilerIllegalData;
  sender.blockNo = block;
  if (!sender.error) sender.Store();
  if (sender.error) sender.ReportError(true);
}

void Transfers::SendDataSet(int linkKind, int code, const std::vector<uint8_t>* image) {
  log_.Print("Sync Pc -> Korvan..");
  sender.error = 0;
  const bool linked = linkKind >= 1 && linkKind <= 3;
  if (code == kSetCard) {
    sender.fileType = kKindBank;
    sender.medium = kMediumDisk;  // packs the card bank
  } else {
    sender.medium = static_cast<unsigned>(linkKind);
    sender.fileType = code == kSetInternal ? kKindBank : kKindSet;
  }
  if (image) {
    sender.buffer = *image;
    sender.size = static_cast<unsigned>(image->size());
    sender.cursor = 0;
  } else {
    // Without a given image the model is packed into the sender's buffer; any packing error is
    // reported below before anything is sent.
    sender.Pack();
  }
  if (sender.error) {
    sender.ReportError(true);
    return;
  }
  log_.Print("  Sending ...");
  // medium is set back to the link after packing, since the card bank was packed with kMediumDisk.
  sender.medium = static_cast<unsigned>(linkKind);
  sender.blockNo = 0;
  // Packing still happens without a link, so its errors are reported; only the sending is skipped.
  if (!linked) {
    log_.Print("No communications port selected");
    return;
  }
  if (code == kSetCard) {
    // The unit answers with a file request, which sends block 0.
    AnnounceFile(kKindBank, kCardPresetsName);
    StartUploadTimer();
  } else {
    ServeBlockRequest(sender.fileType, 0);
  }
}

void Transfers::ReceiveDataSet(int linkKind, int code) {
  log_.Print("Sync Korvan -> PC ..");
  receiver.error = 0;
  receiver.blockNo = 0;
  receiver.medium = static_cast<unsigned>(linkKind);
  receiver.fileType = code == kSetInternal || code == kSetCard ? kKindBank : kKindSet;
  if (linkKind < 1 || linkKind > 3) {
    log_.Print("No communications port selected");
    return;
  }
  if (code == kSetCard)
    RequestFile(kKindBank, kCardPresetsName);
  else
    RequestBlock(receiver.fileType, 0);
  StartUploadTimer();
}

void Transfers::OnDataBlock(std::span<const uint8_t> frame) {
  if (Echoed(frame)) return;
  StopUploadTimer();
  // Example: a 20-byte frame carries 5 payload bytes at offsets 13 to 17, with the checksum at 18
  // and F7 at 19.
  if (frame.size() < kDataBlockOverhead) return;
  if (frame[8] != 1 || receiveCancelled) return;
  receiver.medium = kMediumSerial;
  receiver.fileType = frame[7];
  // A block whose number (bytes 11 and 12) is not the one the receiver expects is ignored, so
  // repeated or out-of-order blocks do not advance it.
  if (Join14(frame[11], frame[12]) != receiver.blockNo) return;
  const size_t n = frame.size() - kDataBlockOverhead;
  receiver.ReceiveBlock(Join14(frame[9], frame[10]), frame.subspan(13, n), frame[13 + n]);
}

void Transfers::OnEntryList(std::span<const uint8_t>) {
  StopUploadTimer();
}

void Transfers::OnBlockRequest(std::span<const uint8_t> frame) {
  if (Echoed(frame)) return;
  StopDownloadTimer();
  // Short frames and requests that arrive while serving is stopped are dropped after the timer is
  // stopped, so a late request does not restart a finished send.
  if (frame.size() < 11 || stopServing) return;
  ServeBlockRequest(frame[7], Join14(frame[8], frame[9]));
}

void Transfers::OnFileRequest(std::span<const uint8_t> frame) {
  if (Echoed(frame)) return;
  StopUploadTimer();
  if (frame.size() < 9) return;
  // The unit asks over the link, so block 0 of the requested kind goes out through the serial
  // medium.
  sender.medium = kMediumSerial;
  ServeBlockRequest(frame[7], 0);
}

}  // namespace korvan
