#pragma once
// What replacing a data set would change, as rows of the differences window: the editor's
// data set replaced by a file's or the unit's, or the unit's replaced by the editor's. A data
// set travels as the bytes of its file: a set for the current set, a bank for the internal or
// the card presets. A bank's rows are one per differing preset.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/ui.h"
#include "model/image_diff.h"

namespace korvan {

class Editor;

// "Current Set", "Internal Presets", "Card Presets".
const char* DataSetTitle(int code);

// The editor's data set code (now) against bytes (after); nullopt when bytes do not read as
// that data set (whoever loads them reports that).
std::optional<std::vector<DifferenceRow>> ChangesFromBytes(Editor& editor, int code,
                                                           std::span<const uint8_t> bytes);
// The unit's copy of data set code (now; null: the unit has none, an empty bank) against the
// editor's that will replace it (after). A copy that does not read counts as empty.
std::vector<DifferenceRow> ChangesToUnit(Editor& editor, int code,
                                         const std::vector<uint8_t>* unitCopy);

// The editor's bank of data set code now (after) against slots as it was (now), for a bank the
// unit was last known to hold.
std::vector<DifferenceRow> BankChangesSince(Editor& editor, int code,
                                            std::span<const PresetSlot> slots);

// Shows rows under title when there are any; true to go on (always, when nothing differs).
bool GoOnDespite(Editor& editor, const std::string& title, const std::vector<DifferenceRow>& rows);
// ChangesFromBytes and GoOnDespite in one: bytes that do not read go on, to be reported by
// their load.
bool ConfirmDataSet(Editor& editor, const std::string& title, int code,
                    std::span<const uint8_t> bytes);

}  // namespace korvan
