#pragma once
// Storing, clearing and recalling presets from the bank menus and the store dialog: the questions
// asked first, the refusals, what changes in the banks and what is sent to the unit afterwards.
// The window shows the menu items and the store form these give it.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "model/presets.h"

namespace korvan {

class Editor;

// One item of a Store To or Recall menu (both show a slot alike).
struct PresetMenuItem {
  std::string caption;   // "n", or "n : NAME" when the slot is used
  bool checked = false;  // the slot is used
  bool locked = false;   // the lock image
};

// What the store dialog ("Store Set as..") holds.
struct StoreForm {
  int bank = kInternalBank;
  int slot = 0;              // 0..59; shown as 1..60
  std::string name;          // "Preset Name :"
  bool lock = false;         // "Lock Preset :"
  bool syncAlso = true;      // "Keep KVN synchronized"
  bool syncAlsoEnabled = false;
  // "Intern" or "Card".
  const char* BankText() const { return bank == kCardBank ? "Card" : "Intern"; }
};

class PresetFlows {
 public:
  static constexpr int kNameLength = 8;

  explicit PresetFlows(Editor& editor) : editor_(editor) {}

  static PresetMenuItem MenuItem(const PresetStore& store, int bank, int slot);
  // A committed name: in the unit's characters, upper case, its first eight characters.
  static std::string CommitName(std::string_view text);

  // A Store To item: asks first for a locked or used slot. The form to show, or nullopt when the
  // user answered No.
  std::optional<StoreForm> StoreItemClicked(int bank, int slot);
  // OK. A blank name is refused (error box; form.name emptied; false, the dialog stays).
  // Otherwise the slot is stored, close() runs, and a linked editor with "Keep KVN
  // synchronized" sends the bank and then the current set.
  bool StoreOk(StoreForm& form, const std::function<void()>& close);
  // "Clear Preset": empties the slot (nothing asked, the current preset unchanged), close()
  // runs, then the same sending as OK.
  void ClearPreset(const StoreForm& form, const std::function<void()>& close);
  // A Recall item: refuses an empty slot or a locked unit, asks before an edited set is
  // replaced, then recalls (and sends the set when linked).
  void RecallItemClicked(int bank, int slot);

 private:
  void SyncBank(const StoreForm& form);

  Editor& editor_;
  bool syncAlso_ = true;  // "Keep KVN synchronized" keeps its tick between uses
};

}  // namespace korvan
