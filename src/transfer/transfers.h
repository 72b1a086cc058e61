#pragma once
// The block transfer engine's program-wide state: the receiver and the sender, the data set
// each is moving and the flags that decide which received blocks and block requests are taken.
// Also the entry points of the transfer sequences and the dispatch of the four block frames.

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "link/reply_timers.h"
#include "transfer/filer.h"

namespace korvan {

class ChunkCodec;
class FrameSender;
class SerialPort;
class Texter;
class TransferHost;
class Ui;

// Data-set codes: also the bits of the connect dialog's syncMask.
inline constexpr int kSetCard = 1;
inline constexpr int kSetInternal = 2;
inline constexpr int kSetCurrent = 4;

inline constexpr const char* kCardPresetsName = "PRESETS";

class Transfers {
 public:
  // codec packs the sent images and unpacks the received ones; port takes the data blocks and
  // frames the requests; timers are the reply timers, whose expiry the host handles. Everything
  // passed must outlive the engine.
  Transfers(ChunkCodec& codec, SerialPort& port, FrameSender& frames, ReplyTimers& timers,
            Texter& log, Ui& ui, TransferHost& host);
  Transfers(const Transfers&) = delete;
  Transfers& operator=(const Transfers&) = delete;

  // Sends block `block` of the sender's image when type is the sender's kind and the block
  // lies inside the image; reports "File has Illegal data" otherwise.
  void ServeBlockRequest(int type, int block);

  // PC -> unit and unit -> PC for one data set (1 card, 2 internal, 4 current). The caller sets
  // sendingSet / receivingSet first; the engine calls the connect dialog back when it is done.
  // image: send these bytes instead of packing the model (a file sent as it is).
  void SendDataSet(int linkKind, int code, const std::vector<uint8_t>* image = nullptr);
  void ReceiveDataSet(int linkKind, int code);

  // The received frames of the block protocol (whole frames, F0 to F7).
  void OnDataBlock(std::span<const uint8_t> frame);
  void OnEntryList(std::span<const uint8_t> frame);
  void OnBlockRequest(std::span<const uint8_t> frame);
  void OnFileRequest(std::span<const uint8_t> frame);

  // The requests of a receive and the card's announcement. The frame written last for a
  // transfer is remembered: the same frame coming back before any answer is the line's echo.
  // Once the unit has answered, a frame like one sent earlier is the unit's own.
  void RequestBlock(int kind, int block);
  void RequestFile(int kind, std::string_view name);
  void AnnounceFile(int kind, std::string_view name);
  void NoteSent(std::span<const uint8_t> frame) { lastSent_.assign(frame.begin(), frame.end()); }

  // Logs "Connected thru COM port %d" (serial link) or "Connected thru MIDI".
  void LogConnected();

  // The reply timers of the transfers.
  void StartUploadTimer() { timers_.UploadTimer().Start(ReplyTimers::kUploadMs); }
  void StopUploadTimer() { timers_.UploadTimer().Stop(); }
  void StartDownloadTimer() { timers_.DownloadTimer().Start(ReplyTimers::kDownloadMs); }
  void StopDownloadTimer() { timers_.DownloadTimer().Stop(); }

  // The model's data-set code a receiving Filer goes to (for backups of the editor's copy).
  static int FileTypeOf(int code) { return code == kSetCurrent ? 1 : 0; }

  Filer receiver;
  Filer sender;
  // Data sets whose last block went out: a send abandoned on the way does not count.
  int sendsCompleted = 0;
  int receivingSet = 0;
  int sendingSet = 0;
  bool sequenceRunning = false;
  // While set, a received data set goes to the backup folder instead of the model.
  bool backingUp = false;
  // When set, a received data set (its decoded image) goes here instead of the model; the
  // receive then ends as usual.
  std::function<void(int code, std::span<const uint8_t> image)> keepReceived;
  // When set, a received data set is shown against the editor's before it replaces it; the
  // user may keep the editor's, which ends the sequence. Set by whoever starts the receive.
  bool askBeforeApply = false;
  // Both set at start: blocks and block requests before any transfer are ignored.
  bool receiveCancelled = true;
  bool stopServing = true;

 private:
  // True (the transfer ended with "COM port in loop mode ?!?!") when frame is our own last one.
  bool Echoed(std::span<const uint8_t> frame);

  friend class Filer;  // its receiver and sender move the blocks
  SerialPort& port_;
  FrameSender& frames_;
  ReplyTimers& timers_;
  Texter& log_;
  TransferHost& host_;
  std::vector<uint8_t> lastSent_;
};

}  // namespace korvan
