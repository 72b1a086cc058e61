#pragma once
// What the preset operations need of the editor around the model: the remote mode that decides
// whether changes are queued for the unit, sending the current set, the Display page, and the
// undo history with its list of differences.

#include <cstdint>
#include <span>
#include <string>

#include "core/ui.h"

namespace korvan {

class PresetHost {
 public:
  virtual ~PresetHost() = default;
  // 0 stand-alone, 0x80 linked to a unit.
  virtual int RemoteMode() const = 0;
  virtual void SetRemoteMode(int mode) = 0;
  // Sends the whole current set to the unit (nothing while stand-alone).
  virtual void SyncToPcExecute() = 0;
  // The Display page's preset, name and lock texts must be shown anew.
  virtual void RefreshDisplayPage() = 0;
  // Before image replaces the current set (title names what replaces it), with extra the rows
  // of what changes beside the image: false when the user chose not to go on.
  virtual bool ConfirmOverwrite(const std::string& /*title*/, std::span<const uint16_t> /*image*/,
                                std::span<const DifferenceRow> /*extra*/) {
    return true;
  }
  // An operation that is one undo step begins and ends.
  virtual void StepBegins(const std::string& /*name*/) {}
  virtual void StepEnds() {}
  // A set received from the unit replaces the current one: the undo history starts anew.
  virtual void NewHistory() {}
};

}  // namespace korvan
