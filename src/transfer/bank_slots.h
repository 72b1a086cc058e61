#pragma once
// A bank as slots: what the editor holds, and what a read bank image leaves in it. Reading a
// bank and showing what it would change use the same answer.

#include <vector>

#include "model/image_diff.h"
#include "transfer/chunk_format.h"

namespace korvan {

class PresetStore;

// The kPresetsPerBank slots of the editor's bank.
std::vector<PresetSlot> BankSlots(const PresetStore& presets, int bank);
// The slots after read is applied to slots: every attribute byte, the slots read, the used
// slots before and between them emptied, and past the last one read only when the list ended
// properly. A read without sound attributes changes nothing.
std::vector<PresetSlot> SlotsAfterRead(std::vector<PresetSlot> slots, const BankRead& read);

}  // namespace korvan
