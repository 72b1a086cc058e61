/*
 * Drives storing, clearing and recalling presets from the bank menus and the store dialog. A Store
 * To click checks whether the slot is locked or used, asks at most one question, and returns the
 * form to show. OK and Clear then change the bank, refresh the menus, set the connect dialog's
 * sync mask to that bank and close the dialog; only after all that does SyncBank send anything.
 * The "Keep KVN synchronized" tick is remembered between forms in syncAlso_, which each store or
 * clear updates. A recall refuses an empty slot and asks first when the current set carries edits.
 */
#include "editor/preset_flows.h"

#include <algorithm>

#include "editor/editor.h"
#include "model/unit_text.h"
#include "transfer/transfers.h"

namespace korvan {
namespace {

// Only trailing spaces go. StoreOk pads names with spaces to kNameLength, so a stored "AB      "
// shows in the form as "AB".
std::string TrimRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

}  // namespace

PresetMenuItem PresetFlows::MenuItem(const PresetStore& store, int bank, int slot) {
  PresetMenuItem item;
  if (!PresetStore::ValidSlot(bank, slot)) return item;
  item.caption = store.MenuCaption(bank, slot);
  item.checked = !store.At(bank, slot).empty;
  const DispStrList& names = store.PresetNames[bank];
  // A slot past the end of the names list counts as unlocked. Otherwise bit 0 of the node value is
  // the lock, matching the 1 or 0 that StoreOk writes.
  item.locked = slot < names.count() && (names.ValueAt(slot) & 1) != 0;
  return item;
}

std::string PresetFlows::CommitName(std::string_view text) {
  return UnitText(text, kNameLength, true);
}

std::optional<StoreForm> PresetFlows::StoreItemClicked(int bank, int slot) {
  const PresetStore& store = editor_.presets();
  if (!PresetStore::ValidSlot(bank, slot)) return std::nullopt;
  const DispStrList& names = store.PresetNames[bank];
  const bool known = slot < names.count();
  StoreForm form;
  form.bank = bank;
  form.slot = slot;
  // A slot with no entry in the names list opens with an empty name.
  form.name = TrimRight(known ? names.TextAt(slot) : std::string());
  form.syncAlso = syncAlso_;
  form.syncAlsoEnabled = editor_.RemoteMode() != 0;

  const std::string n = std::to_string(slot + 1);
  std::string question;
  // Here any nonzero value counts as locked. A locked slot asks about the lock even when it is
  // also used, so only one question is ever shown.
  if (known && names.ValueAt(slot) != 0) {
    question = bank == kCardBank ? "Preset " + n + " is locked, Overwrite lock?"
                                 : "Preset " + n + " is locked,\n\n Overwrite lock?";
  } else if (!store.At(bank, slot).empty) {
    question = "Preset nr " + n + " is not empty, Overwrite?";
  }
  // With no question (a free, unlocked slot) the form is returned at once. Any answer other than
  // Yes gives nullopt and shows no form.
  if (!question.empty() &&
      editor_.ui().MessageBox(question, MsgIcon::Warning, MsgButtons::YesNo) != MsgResult::Yes)
    return std::nullopt;
  return form;
}

bool PresetFlows::StoreOk(StoreForm& form, const std::function<void()>& close) {
  if (!PresetStore::ValidSlot(form.bank, form.slot)) return false;
  std::string name = CommitName(form.name);
  // Pads or cuts the committed name to exactly eight characters, so the bank always holds
  // fixed-width names; for example, "ab" becomes "AB" followed by six spaces.
  name.resize(kNameLength, ' ');
  // A name that is still all spaces after committing (for example "   ") is refused.
  if (name == std::string(kNameLength, ' ')) {
    editor_.ui().MessageBox("Please enter a Preset Name !", MsgIcon::Error, MsgButtons::Ok);
    form.name.clear();
    return false;
  }
  PresetStore& store = editor_.presets();
  // The slot is written first; then its name entry is selected and given the padded text and a
  // lock value of 1 or 0.
  store.StorePreset(form.bank, form.slot);
  DispStrList& names = store.PresetNames[form.bank];
  names.Select(form.slot);
  names.SetText(name);
  names.SetNodeValue(form.lock ? 1 : 0);
  store.CurrentPresetName = MakeNameField(name);
  store.CurrentPresetLocked = form.lock;
  form.name = name;
  editor_.ui().BankMenusChanged();
  // This is an assignment, not |=, so only the bank just touched is marked for sending. SyncBank
  // may add kSetCurrent to it.
  editor_.connect().syncMask = form.bank == kCardBank ? kSetCard : kSetInternal;
  // The dialog closes before the page refresh and before any sending.
  if (close) close();
  editor_.ui().RefreshDisplayPage();
  SyncBank(form);
  return true;
}

void PresetFlows::ClearPreset(const StoreForm& form, const std::function<void()>& close) {
  if (!PresetStore::ValidSlot(form.bank, form.slot)) return;
  editor_.presets().ClearPreset(form.bank, form.slot);
  editor_.ui().BankMenusChanged();
  editor_.connect().syncMask = form.bank == kCardBank ? kSetCard : kSetInternal;
  if (close) close();
  SyncBank(form);
}

void PresetFlows::SyncBank(const StoreForm& form) {
  // The tick is remembered even when nothing is sent, so the next form opens with it.
  syncAlso_ = form.syncAlso;
  if (editor_.RemoteMode() == 0 || !form.syncAlso) return;
  ConnectDialog& dialog = editor_.connect();
  dialog.syncMask |= kSetCurrent;
  dialog.SynchronizeClick(false);
}

void PresetFlows::RecallItemClicked(int bank, int slot) {
  PresetStore& store = editor_.presets();
  if (!PresetStore::ValidSlot(bank, slot)) return;
  if (store.At(bank, slot).empty) {
    editor_.ui().MessageBox("Empty Preset! Nothing to Recall", MsgIcon::None, MsgButtons::Ok);
    return;
  }
  if (editor_.RefuseWhileLocked()) return;
  const Model& model = editor_.model();
  // Either edited flag means the current set would be lost, so the user is asked before it is
  // replaced.
  if (model.EditedFlag || model.LoadedEditedFlag) {
    const std::string text = std::string(bank == kCardBank ? "Recall Card Preset : "
                                                           : "Recall Internal Preset : ") +
                             store.MenuCaption(bank, slot) + "\nwithout storing current preset ?";
    if (editor_.ui().MessageBox(text, MsgIcon::Warning, MsgButtons::YesNo) != MsgResult::Yes)
      return;
  }
  store.RecallPreset(bank, slot);
}

}  // namespace korvan
