#pragma once
// What the block engine asks of its owner (the Editor): the connect dialog's busy state and the
// sequences it runs, the backups kept before a data set is overwritten, and the link the
// connect dialog chose.

#include <cstdint>
#include <span>
#include <string>

namespace korvan {

class TransferHost {
 public:
  virtual ~TransferHost() = default;

  // The connect dialog: busy (disabled, hourglass) or idle.
  virtual void SetBusy(bool busy) = 0;

  // A data set of a sequence is done (after: its code); the sequence goes on with the next.
  virtual void ContinueReceiveSequence(int after) = 0;
  virtual void ContinueSendSequence(int after) = 0;
  virtual void ContinueBackup(int after) = 0;
  // The last block of a program image is out.
  virtual void FirmwareSent() = 0;

  // The editor's own copy of data set code, before a received one replaces it, and the unit's
  // copy just received, before it is overwritten.
  // False when it could not be kept and the user chose to keep the editor's data set (nothing
  // is replaced, the sequence ends).
  virtual bool KeepEditorCopy(int code) = 0;
  // False (error says why) when the unit's copy could not be written: what it guards must not go.
  virtual bool KeepUnitCopy(int code, std::span<const uint8_t> image, std::string& error) = 0;
  // Before a received data set (its decoded image) replaces the editor's: false when the user
  // chose to keep the editor's.
  virtual bool ConfirmReceived(int /*code*/, std::span<const uint8_t> /*image*/) { return true; }
  // A copy could not be kept: the backup ends and what was to follow it is not done.
  virtual void BackupFailed(const std::string& why) = 0;
  // Our own frame came back: the transfer ends with the search's "COM port in loop mode ?!?!".
  virtual void LineEchoes() = 0;

  // The link: 1 the serial port (others are MIDI), and whether a search waits for its answers
  // (a transfer then cannot be cancelled).
  virtual int LinkKind() const = 0;
  virtual bool SearchPending() const = 0;
};

}  // namespace korvan
