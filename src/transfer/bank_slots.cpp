/*
 * Builds the slot view of a bank and the view left after a read. BankSlots copies each snapshot's
 * use flag and image, plus the name-list entry where there is one. SlotsAfterRead lays a parsed
 * bank over such a list, and ChunkCodec::ApplyBank writes its result back.
 */
#include "transfer/bank_slots.h"

#include "model/presets.h"

namespace korvan {

std::vector<PresetSlot> BankSlots(const PresetStore& presets, int bank) {
  std::vector<PresetSlot> slots(kPresetsPerBank);
  const DispStrList& names = presets.PresetNames[bank];
  for (int i = 0; i < kPresetsPerBank; ++i) {
    PresetSlot& slot = slots[i];
    const Snapshot& s = presets.At(bank, i);
    slot.used = !s.empty;
    // Where the name list is shorter than the bank, the remaining slots keep a default name and
    // attributes.
    if (i < names.count()) {
      slot.name = names.TextAt(i);
      slot.attributes = names.ValueAt(i) & 0xFF;
    }
    slot.image = s.image;
  }
  return slots;
}

std::vector<PresetSlot> SlotsAfterRead(std::vector<PresetSlot> slots, const BankRead& read) {
  if (!read.haveAttributes) return slots;
  // Resized so that even a short input list yields every slot of the bank.
  slots.resize(kPresetsPerBank);
  for (int i = 0; i < kPresetsPerBank; ++i) slots[i].attributes = read.data.attributes[i];
  auto empty = [&slots](int from, int to) {
    for (int i = std::max(from, 0); i < to && i < kPresetsPerBank; ++i) slots[i].used = false;
  };
  int prev = -1;
  for (const BankSlot& s : read.data.slots) {
    // Slots outside the bank are skipped, and empty clears the gap since the previous slot read.
    // With slots 2 and 5 read and a complete list, slots 0, 1, 3, 4 and 6 onward are emptied.
    if (s.index < 0 || s.index >= kPresetsPerBank) continue;
    empty(prev + 1, s.index);
    PresetSlot& slot = slots[s.index];
    slot.used = true;
    slot.name = NameText(s.name);
    slot.image = s.image;
    prev = s.index;
  }
  // After an error the slots past the last one read keep what they held.
  empty(prev + 1, read.complete ? kPresetsPerBank : read.lastIndexRead);
  return slots;
}

}  // namespace korvan
