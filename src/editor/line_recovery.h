#pragma once
// Getting a linked unit back after its line went away: a cable pulled, an adapter unplugged, or
// a unit that stopped answering. The editor goes stand-alone at once and says so, the edits stay
// in the editor, and the line is tried every kProbeMs. When the same unit answers again its
// current set is read and compared with the editor's: equal sets link again silently, different
// ones are shown first, and the user chooses between sending the editor's set and staying
// stand-alone. Presets stored or cleared meanwhile are listed too, and their banks sent with it.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/scheduler.h"
#include "core/ui.h"
#include "link/identity.h"
#include "model/image_diff.h"
#include "model/presets.h"

namespace korvan {

class Editor;

class LineRecovery {
 public:
  static constexpr int kProbeMs = 500;

  enum class State {
    Idle,     // nothing lost
    Looking,  // the line is tried, a search sent on it each probe
    Reading,  // the unit answered: its current set is being read
    Asking,   // the differences are shown
  };

  explicit LineRecovery(Editor& editor);
  LineRecovery(const LineRecovery&) = delete;
  LineRecovery& operator=(const LineRecovery&) = delete;

  // The line of the linked unit is gone (why goes to the log). Nothing happens unless the
  // editor is linked with its main window up.
  void LineLost(const std::string& why);
  // A complete identity reply: true when it was taken here (the lost unit, or another unit
  // answering the search made for it).
  bool TakeIdentityReply(std::span<const uint8_t> frame);
  // Stops looking, the editor stand-alone (the connect dialog takes over the line).
  void Stop();
  // The reply time of a block ran out: true when it was this read's, which then ends quietly
  // and the looking goes on (no box each time a half-answering unit is probed).
  bool TakeReadTimeout();

  State state() const { return state_; }
  bool Waiting() const { return state_ != State::Idle; }
  // The unit looked for.
  const IdentityRecord& Unit() const { return unit_; }
  // What the status bar shows while waiting.
  std::string StatusText() const;
  // The unit's name without the padding it is sent with, for sentences.
  std::string ShortName() const;

 private:
  void Probe();
  void StartReading();
  void UnitSetRead(std::span<const uint8_t> bytes);
  void Offer();
  // The presets that differ from when the line was lost, a row each added to rows; the banks
  // they are in as data-set bits.
  int ChangedBanks(std::vector<DifferenceRow>& rows);
  void Relink(bool sendEditorSet, int banks);
  void StayStandAlone();

  Editor& editor_;
  State state_ = State::Idle;
  IdentityRecord unit_;
  std::vector<uint8_t> unitSet_;  // the unit's current set as read, file bytes
  // The banks as the unit was last known to hold them: the editor's when the line went.
  std::array<std::vector<PresetSlot>, kBankCount> slotsAtLoss_;
  std::unique_ptr<Timer> probeTimer_;
  std::unique_ptr<Timer> offerTimer_;
};

}  // namespace korvan
