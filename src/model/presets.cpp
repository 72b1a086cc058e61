/*
 * Keeps the editor's copy of the preset memory as parameter images and moves sets between the
 * model and the snapshots. Image lays the model out as a mode word, each module's stored controls,
 * each module's reserved word and then the input names, one character per word; ApplyImage reads
 * the same layout back. StorePreset copies the model into a slot. RecallPreset asks the host to
 * confirm, applies the snapshot as one undo step and takes over the slot's name and lock.
 * ClearPreset resets a slot to the first snapshot's contents and marks it empty. InitSnapshots
 * sizes every image, so it has to run before the others.
 */
#include "model/presets.h"

#include <algorithm>

#include "model/change_rules.h"
#include "model/control_ids.h"
#include "model/model.h"

namespace korvan {

namespace {

constexpr const char* kBlankName = "        ";
constexpr const char* kDefaultInputNames[kInputNameCount] = {"INPUT A ", "INPUT B ", "INPUT C ",
                                                             "SUM     "};

// A character as an image word: its byte, sign-extended.
uint16_t CharWord(char c) {
  // Casting through signed char and int16_t sign-extends, so byte 0xC9 becomes word 0xFFC9.
  // Readers keep only the low 8 bits, which brings the byte back.
  return static_cast<uint16_t>(static_cast<int16_t>(static_cast<signed char>(c)));
}

}  // namespace

std::string NameText(const NameField& field) {
  // Without a zero byte, all ten characters are taken.
  const auto end = std::find(field.begin(), field.end(), '\0');
  return std::string(field.begin(), end);
}

NameField MakeNameField(std::string_view text) {
  // The zero fill leaves shorter text followed by zeros: "AB" gives 'A', 'B' and eight zeros.
  NameField f{};
  // Ten characters fill the field without a zero byte, as a bank file may hold them.
  const size_t n = std::min<size_t>(text.size(), kNameBytes);
  std::copy_n(text.begin(), n, f.begin());
  return f;
}

PresetStore::PresetStore(Model& model, PresetHost* host) : model_(model), host_(host) {
  imageWords_ = model_.ImageWordCount();
  // The names are the image's last 40 words, so they start 40 words before its end.
  namesOffset_ = imageWords_ - kInputNameCount * kNameBytes;
}

void PresetStore::InitNameLists() {
  for (DispStrList& list : PresetNames)
    for (int i = 0; i < kPresetsPerBank; ++i) list.Append(kBlankName);
}

void PresetStore::InitSnapshots() {
  // Every snapshot starts empty and all zero, except for the default input names. Only their eight
  // characters are written, so words 8 and 9 of each name stay zero.
  imageWords_ = model_.ImageWordCount();
  namesOffset_ = imageWords_ - kInputNameCount * kNameBytes;
  CurrentImage.assign(imageWords_, 0);
  for (Snapshot& s : snapshots) {
    s.empty = 1;
    s.image.assign(imageWords_, 0);
    for (int n = 0; n < kInputNameCount; ++n) {
      const char* name = kDefaultInputNames[n];
      for (int k = 0; k < 8; ++k) s.image[namesOffset_ + n * kNameBytes + k] = CharWord(name[k]);
    }
  }
}

void PresetStore::InitDefaultPreset() {
  // The input names come from snapshot 0. The model's state is written into CurrentImage before
  // StoreImage, because StoreImage copies CurrentImage and not the live model.
  for (int n = 0; n < kInputNameCount; ++n) InputNames[n] = *InputName(snapshots[0], n);
  for (DispStrList& list : PresetNames) list.Select(0);
  WriteCurrentImage();
  CurrentPreset = {0, kInternalBank};
  StoreImage(snapshots[0]);
  PresetNames[kInternalBank].Seek(0);
  PresetNames[kInternalBank].SetText("DEFAULT ");
}

ParameterImage PresetStore::Image() const {
  ParameterImage image;
  image.reserve(imageWords_);
  image.push_back(static_cast<uint16_t>(model_.OutputConfiguration));
  for (int m = 0; m < kModuleCount; ++m) model_.WriteModule(model_.Module(m), image);
  for (int m = 0; m < kModuleCount; ++m)
    image.push_back(static_cast<uint16_t>(model_.Module(m).reservedWord));
  for (const NameField& name : InputNames)
    for (char c : name) image.push_back(CharWord(c));
  return image;
}

void PresetStore::WriteCurrentImage() { CurrentImage = Image(); }

// Copies CurrentImage, not the model's live state; WriteCurrentImage has to run first, as
// StorePreset does.
void PresetStore::StoreImage(Snapshot& snapshot) {
  snapshot.image = CurrentImage;
  snapshot.empty = 0;
}

// Afterwards the slot is the current preset, unlocked, and the model counts as unedited. The name
// list is not changed.
void PresetStore::StorePreset(int bank, int number) {
  if (!ValidSlot(bank, number)) return;
  WriteCurrentImage();
  StoreImage(At(bank, number));
  CurrentPreset = {number, bank};
  CurrentPresetLocked = false;
  model_.EditedFlag = false;
  model_.LoadedEditedFlag = false;
  if (host_) host_->RefreshDisplayPage();
}

void PresetStore::ReadNames(std::span<const uint16_t> image) {
  for (int n = 0; n < kInputNameCount; ++n)
    for (int k = 0; k < kNameBytes; ++k)
      InputNames[n][k] = static_cast<char>(image[namesOffset_ + n * kNameBytes + k] & 0xFF);
}

bool PresetStore::ApplyImage(std::span<const uint16_t> image, bool muteOnModeChange) {
  // An image of the wrong size is refused before anything changes.
  if (static_cast<int>(image.size()) != imageWords_) return false;
  const int savedRemoteMode = host_ ? host_->RemoteMode() : 0;

  // The mode word indexes the per-mode tables: readers reject a word above 3, and the clamp
  // keeps any other source in range as well.
  MCtrl& opMode = model_.Setup(mc::OpMode);
  const int mode = opMode.Clamp(image[0]);
  const bool modeChanged = mode != model_.OutputConfiguration;
  // The mode is set and the output configuration applied before any module is read, so the modules
  // load under the image's configuration.
  model_.StoreDirect(opMode, mode);
  model_.Notify(opMode, NOTIFY_REDISPLAY);

  if (host_) host_->SetRemoteMode(0);
  ApplyOutputConfiguration(model_);

  const int stored = model_.StoredWordCount();
  // The reader sees only the stored words, so ReadModule cannot run into the reserved words or the
  // names.
  ImageReader reader{image.subspan(1, stored)};
  for (int m = 0; m < kModuleCount; ++m) model_.ReadModule(model_.Module(m), reader);
  for (int m = 0; m < kModuleCount; ++m) model_.Module(m).reservedWord = image[1 + stored + m];
  ReadNames(image);

  // A preset made for another configuration must not reach the speakers unmuted.
  if (muteOnModeChange && modeChanged)
    for (int k = 0; k < kOutputCount; ++k)
      model_.SetValue(model_.OutputModule(k).Ctrl(mc::Mute), 1, NOTIFY_FULL);

  // The flag is cleared before draining; ProcessChanges restores the value it found, so the flag
  // stays clear. The remote mode is restored only after the drain, so the drained changes run
  // while it is 0.
  model_.EditedFlag = false;
  if (!model_.QueueEmpty()) model_.ProcessChanges();
  if (host_) host_->SetRemoteMode(savedRemoteMode);
  return true;
}

bool PresetStore::ApplySnapshot(const Snapshot& snapshot) {
  if (snapshot.empty) return false;
  if (!ApplyImage(snapshot.image, true)) return false;
  model_.EditedFlag = false;
  model_.LoadedEditedFlag = false;
  // CurrentImage takes the snapshot's words as they are, even where a disabled control kept its
  // own value.
  CurrentImage = snapshot.image;
  return true;
}

bool PresetStore::RecallPreset(int bank, int number) {
  // Reset first, so it reports only this call.
  recallCancelled_ = false;
  if (!ValidSlot(bank, number)) return false;
  const Snapshot& snapshot = At(bank, number);
  if (snapshot.empty) return false;
  // Bank 1, number 4 gives "Recall Card 5".
  const std::string name = std::string(bank == kCardBank ? "Recall Card " : "Recall Internal ") +
                           std::to_string(number + 1);
  if (host_ && !host_->ConfirmOverwrite(name, snapshot.image, {})) {
    recallCancelled_ = true;
    return false;
  }
  if (host_) host_->StepBegins(name);
  const bool applied = ApplySnapshot(snapshot);
  // The undo step is closed even when applying failed.
  if (host_) host_->StepEnds();
  if (!applied) return false;
  CurrentPreset = {number, bank};
  DispStrList& names = PresetNames[bank];
  names.Select(number);
  CurrentPresetName = MakeNameField(names.Text());
  // Bit 0 of the name list entry's node value marks the preset as locked.
  CurrentPresetLocked = (names.NodeValue() & 1) != 0;
  if (host_) {
    host_->RefreshDisplayPage();
    host_->SyncToPcExecute();
  }
  return true;
}

void PresetStore::ClearPreset(int bank, int number) {
  if (!ValidSlot(bank, number)) return;
  Snapshot& s = At(bank, number);
  // Slot internal 1 is snapshots[0] itself; it keeps its image and is only marked empty.
  if (&s != &snapshots[0]) s = snapshots[0];
  s.empty = 1;
  DispStrList& names = PresetNames[bank];
  names.Select(number);
  names.SetText(kBlankName);
  // Node value 0 also clears the lock bit.
  names.SetNodeValue(0);
}

// Gives nullopt for an index out of range or an image of the wrong size.
std::optional<NameField> PresetStore::InputName(const Snapshot& snapshot, int i) const {
  if (i < 0 || i >= kInputNameCount) return std::nullopt;
  if (static_cast<int>(snapshot.image.size()) != imageWords_) return std::nullopt;
  NameField name{};
  for (int k = 0; k < kNameBytes; ++k)
    name[k] = static_cast<char>(snapshot.image[namesOffset_ + i * kNameBytes + k] & 0xFF);
  return name;
}

// For example, bank 0, number 4, used and named "LIVE", gives "5 : LIVE"; the same slot empty
// gives "5".
std::string PresetStore::MenuCaption(int bank, int number) const {
  std::string caption = std::to_string(number + 1);
  if (ValidSlot(bank, number) && !At(bank, number).empty)
    caption += " : " + PresetNames[bank].TextAt(number);
  return caption;
}

}  // namespace korvan
