/*
 * Keeps the editor's controls, grouped into modules, and sends every value change through one
 * change queue. Setters clamp and store a value; Notify marks the control with work bits and
 * appends it, through nextChanged, to a singly linked queue unless it is already queued.
 * ProcessChanges drains that queue, running change rules, display, ring moves and partner copies,
 * which may queue further controls. Notify also offers controls to the host's send queue and sets
 * EditedFlag for stored controls. Images are written and read in module and control order through
 * WriteModule and ReadModule.
 */
#include "model/model.h"

#include <algorithm>

#include "model/brwin.h"
#include "model/change_rules.h"
#include "model/control_ids.h"

namespace korvan {

// Every module slot is filled before the Link calls run, so those calls can reach any module.
Model::Model(ModelHost* host) : host_(host) {
  modules_[kSetupModix] = std::make_unique<MSetup>();
  for (int i = 0; i < kInputCount; ++i) modules_[kFirstInputModix + i] = std::make_unique<MIn>(i);
  for (int i = 0; i < kOutputCount; ++i)
    modules_[kFirstOutputModix + i] = std::make_unique<MOut>(i);
  modules_[kMiscModix] = std::make_unique<MDiv>();
  // The links the start-up values ask for hold from the first edit, not only once their
  // controls change.
  LinkInputs(*this);
  LinkOutputs(*this);
  LinkDelays(*this);
  LinkCrossovers(*this);
}

// Returns null for a module or control index out of range. Unlike ApplyReceivedEntry, it accepts
// control index 0.
MCtrl* Model::Find(int modix, int mcix) {
  if (modix < 0 || modix >= kModuleCount) return nullptr;
  Modul& m = Module(modix);
  if (mcix < 0 || mcix >= m.controlCount) return nullptr;
  return &m.controls[mcix];
}

// A refusal is reported only while Locked() holds; at other times it passes silently.
void Model::ReportRefused() {
  if (Locked()) host_->ShowErrorPopup("Cannot change Parameter", "Parameter is locked");
}

// A disabled control is refused. Otherwise the value is clamped first, so a request that clamps to
// the current value notifies nothing. mask chooses the work bits.
void Model::SetValue(MCtrl& c, int v, int mask) {
  if (!c.Enabled()) {
    ReportRefused();
    return;
  }
  v = c.Clamp(v);
  if (v == c.value) return;
  c.value = v;
  Notify(c, mask);
}

// The raw value is compared before clamping. While locked or disabled, the control is only
// redisplayed, which puts its widget back to the stored value. The host hears the old value before
// Notify runs, so the undo history records it before any handler acts.
void Model::EditValue(MCtrl& c, int v) {
  if (v == c.value) return;
  if (Locked()) {
    ReportRefused();
    Notify(c, NOTIFY_REDISPLAY);
  } else if (c.Enabled()) {
    const int previous = c.value;
    c.value = c.Clamp(v);
    if (host_) host_->UserEdited(c, previous);
    Notify(c, NOTIFY_USER_EDIT);
  } else {
    Notify(c, NOTIFY_REDISPLAY);
  }
}

// Nothing is queued here, so EditedFlag has to be set directly for a stored control.
void Model::SetQuiet(MCtrl& c, int v) {
  v = c.Clamp(v);
  if (v == c.value) return;
  if (!EditedFlag && c.Stored()) EditedFlag = true;
  c.value = v;
}

// Neither clamps nor checks Enabled: the partner takes the master's value as it is.
void Model::SetFromPartner(MCtrl& c, int v) {
  c.value = v;
  Notify(c, NOTIFY_FROM_PARTNER);
}

void Model::RevertToReset(MCtrl& c) {
  // A control with MC_KEEP keeps its value through a revert.
  if (c.Has(MC_KEEP) || c.value == c.resetValue) return;
  c.value = c.resetValue;
  Notify(c, NOTIFY_LOCAL);
}

void Model::Notify(MCtrl& c, int bits) {
  // A control is queued once; one whose actions are running takes the new bits into that pass.
  if ((bits & DO_QUEUED) && !(c.flags & DO_QUEUED) && &c != running_) {
    // Appending at the tail keeps controls in the order they were notified. nextChanged is cleared
    // so the list ends at this control.
    c.nextChanged = nullptr;
    if (queueTail_)
      queueTail_->nextChanged = &c;
    else
      queueHead_ = &c;
    queueTail_ = &c;
  }
  if (bits & DO_SEND) {
    // A control already marked DO_SEND is not offered again. When there is no host or the host
    // refuses, DO_SEND is dropped, so the flag marks only controls that are in the send queue.
    if (!(c.flags & DO_SEND)) {
      if (!host_ || !host_->QueueForSend(c)) bits &= ~DO_SEND;
    }
    // A request to send a stored control counts as an edit even when the host refused it.
    if (!EditedFlag && c.Stored()) EditedFlag = true;
  }
  c.flags |= bits;
}

// Values from the unit are taken only for enabled controls carrying MC_SEND. A value equal to the
// current one after clamping does nothing.
void Model::ApplyReceived(MCtrl& c, int v) {
  if (!c.Enabled() || !c.Has(MC_SEND)) return;
  v = c.Clamp(v);
  if (v == c.value) return;
  c.value = v;
  Notify(c, NOTIFY_RECEIVED);
}

// Makes a group of first and up to three others. Any others past the third are ignored, and
// MC_UNLINKED on first blocks the link. Each member's partner slots hold every other member. For
// example, with others {a, b}: first gets {a, b, null}, a gets {first, b, null} and b gets {first,
// a, null}.
void Model::LinkControls(MCtrl& first, std::span<MCtrl* const> others) {
  if (first.Has(MC_UNLINKED) || others.empty()) return;
  const size_t n = std::min<size_t>(others.size(), 3);
  for (size_t i = 0; i < 3; ++i) first.partners[i] = i < n ? others[i] : nullptr;
  for (size_t k = 0; k < n; ++k) {
    MCtrl& o = *others[k];
    size_t slot = 0;
    o.partners[slot++] = &first;
    for (size_t j = 0; j < n; ++j)
      if (j != k) o.partners[slot++] = others[j];
    while (slot < 3) o.partners[slot++] = nullptr;
  }
  // A partner that already holds the master's value has nothing to show or send (the links of
  // the start-up values are made before anyone listens).
  for (size_t k = 0; k < n; ++k)
    if (others[k]->value != first.value) SetFromPartner(*others[k], first.value);
}

// Clears only c's own slots; partners that still point at c keep doing so.
void Model::UnlinkControl(MCtrl& c) { c.partners[0] = c.partners[1] = c.partners[2] = nullptr; }

void Model::RingJoin(MCtrl& c, MCtrl& next) {
  c.ringNext = &next;
  // The current value becomes the base, so later ring moves are offsets from this moment.
  c.ringBase = c.value;
  c.flags |= MC_RING;
}

void Model::RingPair(MCtrl& a, MCtrl& b) {
  RingJoin(a, b);
  RingJoin(b, a);
}

void Model::RingLeave(MCtrl& c) {
  c.ringNext = nullptr;
  c.ringBase = 0;
  c.flags &= ~MC_RING;
}

// The origin's change since it joined is added to each other member's own base. Disabled members
// are skipped. For example, an origin with base 10 that now holds 13 gives a delta of 3, so a
// member with base 5 is set to Clamp(8).
void Model::RingMove(MCtrl& origin) {
  const int delta = origin.value - origin.ringBase;
  // A ring has at most six members; the bound only protects against a broken ring.
  int guard = 0;
  for (MCtrl* m = origin.ringNext; m && m != &origin && guard < 16; m = m->ringNext, ++guard) {
    if (!m->Enabled()) continue;
    const int v = m->Clamp(m->ringBase + delta);
    if (v != m->value) {
      m->value = v;
      Notify(*m, NOTIFY_LOCAL);
    }
  }
}

void Model::RevertAll(Modul& m) {
  for (MCtrl& c : m.controls) RevertToReset(c);
}

// Only stored controls write a word, in control order. ReadStored consumes the words in the same
// order, so both must agree on Stored() for the image to line up.
void Model::WriteStored(const MCtrl& c, std::vector<uint16_t>& image) {
  if (c.Stored()) image.push_back(static_cast<uint16_t>(c.value));
}

// previousValue is set even when the image has run out or the value does not change. A disabled
// control consumes its word but keeps its value, which keeps the later words aligned.
void Model::ReadStored(MCtrl& c, ImageReader& image) {
  if (!c.Stored()) return;
  c.previousValue = c.value;
  uint16_t w = 0;
  if (!image.Next(w)) return;
  const int v = c.Clamp(w);
  if (v != c.value && c.Enabled()) {
    c.value = v;
    Notify(c, NOTIFY_FROM_IMAGE);
  }
}

void Model::WriteModule(const Modul& m, std::vector<uint16_t>& image) const {
  for (const MCtrl& c : m.controls) WriteStored(c, image);
}

void Model::ReadModule(Modul& m, ImageReader& image) {
  for (MCtrl& c : m.controls) ReadStored(c, image);
}

// The queue is drained in order. For each control the change rule runs first, then the display,
// the ring move and the partner copies. Controls notified meanwhile join the tail and are handled
// in this same loop. Both edited flags are saved and restored, so follow-up changes made by rules
// or partners do not mark the set as edited.
void Model::ProcessChanges() {
  if (running_) return;  // already draining: the running loop picks up what was added
  const bool edited = EditedFlag;
  const bool loadedEdited = LoadedEditedFlag;
  while (MCtrl* c = queueHead_) {
    running_ = c;
    if (c->flags & DO_HANDLER)
      RunChangeRule(*this, c->onChange, Module(c->modix), c->mcix, c->value);
    if ((c->flags & DO_DISPLAY) && c->binding) c->binding->Show(c->value);
    if ((c->flags & DO_RING) && c->Has(MC_RING)) RingMove(*c);
    if ((c->flags & DO_PARTNERS) && c->partners[0]) {
      for (MCtrl* p : c->partners) {
        if (!p) break;
        SetFromPartner(*p, c->value);
      }
    }
    // The head advances only after the actions, so controls appended during them link behind c.
    // Clearing DO_QUEUED lets c be queued again later.
    c->flags &= ~DO_QUEUED;
    running_ = nullptr;
    queueHead_ = c->nextChanged;
    c->nextChanged = nullptr;
    if (!queueHead_) queueTail_ = nullptr;
  }
  EditedFlag = edited;
  LoadedEditedFlag = loadedEdited;
}

// Control index 0 is rejected. The operating mode takes only 0..3; it is stored directly,
// bypassing Notify, and the output configuration is applied again at once.
bool Model::ApplyReceivedEntry(int modix, int mcix, int value) {
  if (modix < 0 || modix >= kModuleCount) return false;
  if (mcix <= 0 || mcix >= Module(modix).controlCount) return false;
  if (modix == kSetupModix && mcix == mc::OpMode) {
    if (value < 0 || value > 3) return false;
    StoreDirect(Setup(mc::OpMode), value);
    ApplyOutputConfiguration(*this);
    return true;
  }
  ApplyReceived(Ctrl(modix, mcix), value);
  return true;
}

// Each byte carries 7 bits, so only the low 14 bits of value travel, high part first. For example,
// 300 gives bytes 2 and 44, since 2*128+44 = 300.
std::array<uint8_t, 4> Model::EncodeChange(int modix, int mcix, int value) {
  return {static_cast<uint8_t>(modix & 0x7F), static_cast<uint8_t>(mcix & 0x7F),
          static_cast<uint8_t>((value >> 7) & 0x7F), static_cast<uint8_t>(value & 0x7F)};
}

// The bytes are masked to 7 bits and the value is rebuilt as high*128 + low.
ParamChange Model::DecodeChange(std::span<const uint8_t, 4> b) {
  return {b[0] & 0x7F, b[1] & 0x7F, ((b[2] & 0x7F) << 7) | (b[3] & 0x7F)};
}

int Model::StoredWordCount() const {
  int n = 0;
  for (const auto& m : modules_) n += m->storedCount;
  return n;
}

// One mode word, then the stored words, then one reserved word per module, then 40 name words: the
// four input names of ten characters each, as PresetStore::Image writes them.
int Model::ImageWordCount() const { return 1 + StoredWordCount() + kModuleCount + 40; }

}  // namespace korvan
