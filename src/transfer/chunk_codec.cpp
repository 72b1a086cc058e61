/*
 * Moves the editor's preset state in and out of file chunks held by a Filer. Write captures a bank
 * (file type 0), or the XPRB, XCUR and XPRE set records (type 1), from the model and preset store
 * and packs them at the filer's cursor. Read parses the same formats and applies them back.
 * versions is handed to the parsers and read by the writers. For a set from any medium but the
 * serial line, the host must confirm before anything is applied, and setDeclined records a
 * refusal.
 */
#include "transfer/chunk_codec.h"

#include <variant>

#include "core/ui.h"
#include "model/control_ids.h"
#include "model/model.h"
#include "model/preset_host.h"
#include "model/presets.h"
#include "transfer/bank_slots.h"
#include "transfer/filer.h"
#include "transfer/setup_differences.h"

namespace korvan {

namespace {
// values[k] of an XPRB record is the value of kXprbControls[k], so the order matters.
constexpr int kXprbControls[5] = {mc::Setup18, mc::Setup19, mc::Setup25, mc::DelayUnit,
                                  mc::MuteOutsAtPowerOn};
// Eight spaces: the name given to an emptied slot and written for a used slot without a name
// entry.
constexpr const char* kBlankName = "        ";
}  // namespace

ChunkCodec::ChunkCodec(Model& model, PresetStore& presets, Ui& ui, PresetHost* host)
    : model_(model), presets_(presets), ui_(ui), host_(host) {}

int ChunkCodec::ImageWords() const {
  return presets_.ImageWords();
}

BankData ChunkCodec::CaptureBank(int bank) const {
  const PresetStore& p = presets_;
  BankData d;
  const DispStrList& names = p.PresetNames[bank];
  for (int i = 0; i < kPresetsPerBank; ++i) {
    // Every slot gets an attribute byte; only non-empty slots get a record.
    d.attributes[i] = static_cast<uint8_t>(i < names.count() ? names.ValueAt(i) & 0xFF : 0);
    const Snapshot& s = p.At(bank, i);
    if (s.empty) continue;
    d.slots.push_back(
        {i, MakeNameField(i < names.count() ? names.TextAt(i) : kBlankName), s.image});
  }
  return d;
}

XprbData ChunkCodec::CaptureXprb() const {
  XprbData d;
  for (int k = 0; k < 5; ++k)
    d.values[k] = static_cast<uint16_t>(model_.SetupValue(kXprbControls[k]));
  return d;
}

XcurData ChunkCodec::CaptureXcur() {
  PresetStore& p = presets_;
  const Model& m = model_;
  // Refreshes CurrentImage from the model first, so the record carries the present values; this is
  // why the capture is not const.
  p.WriteCurrentImage();
  XcurData d;
  d.number = static_cast<uint16_t>(p.CurrentPreset.number);
  d.bank = static_cast<uint16_t>(p.CurrentPreset.bank);
  // Counts as edited when changed here or when it was loaded already edited.
  d.edited = (m.EditedFlag || m.LoadedEditedFlag) ? 1 : 0;
  d.locked = p.CurrentPresetLocked ? 1 : 0;
  d.name = p.CurrentPresetName;
  d.image = p.CurrentImage;
  return d;
}

XpreData ChunkCodec::CaptureXpre() const {
  // The first two values go out as 0; only the texts come from the last XPRE read.
  return {0, 0, xpreText1, xpreText2};
}

SetVersions ChunkCodec::CurrentSetVersions() const {
  return {versions.Get(kChunkXPCR), versions.Get(kChunkXPRB), versions.Get(kChunkXCUR),
          versions.Get(kChunkXPRE)};
}

void ChunkCodec::ApplyBank(const BankRead& read, int bank) {
  // A read without attributes leaves the bank untouched, matching SlotsAfterRead.
  if (!read.haveAttributes) return;
  PresetStore& p = presets_;
  DispStrList& names = p.PresetNames[bank];
  // The same computation the slot preview uses, so what is applied matches what was shown.
  const std::vector<PresetSlot> after = SlotsAfterRead(BankSlots(p, bank), read);
  for (int i = 0; i < kPresetsPerBank; ++i) {
    const PresetSlot& slot = after[i];
    Snapshot& s = p.At(bank, i);
    names.Seek(i);
    names.SetNodeValue(slot.attributes);
    if (slot.used) {
      s.empty = 0;
      s.image = slot.image;
      names.SetText(slot.name);
    } else if (!s.empty) {
      s.empty = 1;
      names.SetText(kBlankName);
    }
  }
  // Called once after all slots are set.
  ui_.BankMenusChanged();
}

void ChunkCodec::ApplyXprb(const XprbData& d) {
  Model& m = model_;
  // Controls 19 and 25 travel in the record but are not taken from it.
  m.SetValue(m.Setup(mc::Setup18), d.values[0], NOTIFY_FULL);
  m.SetValue(m.Setup(mc::DelayUnit), d.values[3], NOTIFY_FULL);
  m.SetValue(m.Setup(mc::MuteOutsAtPowerOn), d.values[4], NOTIFY_FULL);
}

void ChunkCodec::ApplyXcur(const XcurData& d, unsigned medium) {
  PresetStore& p = presets_;
  Model& m = model_;
  const bool fromUnit = medium == kMediumSerial;
  // A set loaded from a file is recorded as one history step between StepBegins and StepEnds.
  if (!fromUnit && host_) host_->StepBegins("Load Set");
  p.CurrentPreset = {d.number, d.bank};
  m.LoadedEditedFlag = d.edited != 0;
  p.CurrentPresetLocked = d.locked != 0;
  p.CurrentPresetName = d.name;
  p.CurrentImage = d.image;
  // The operating-mode reset runs before the modules read their values, so links, rings and
  // OutputConfiguration follow the set; the set's own mute states stand.
  p.ApplyImage(d.image, false);
  // The unit's set starts a new history; a loaded one is a step of the current history.
  if (host_) {
    if (fromUnit)
      host_->NewHistory();
    else
      host_->StepEnds();
  }
  if (medium != 1 && host_) host_->SyncToPcExecute();
  ui_.RefreshDisplayPage();
}

void ChunkCodec::ApplyXpre(const XpreData& d) {
  Model& m = model_;
  m.SetValue(m.Setup(mc::Setup17), d.a, NOTIFY_FULL);
  m.SetValue(m.Setup(mc::Setup16), d.b, NOTIFY_FULL);
  xpreText1 = d.text1;
  xpreText2 = d.text2;
}

// A bank body has a fixed maximum; a set body depends on the image size in words.
int ChunkCodec::BodySize(int fileType) const {
  switch (fileType) {
    case 0:
      return kBankMaxBody;
    case 1:
      return XpcrBody(ImageWords());
    default:
      return 0;  // program images are not packed
  }
}

void ChunkCodec::Write(Filer& f) {
  // The writer spans f.size bytes of the buffer, starting at the cursor. Afterwards f.size holds
  // the bytes written and the cursor points past them.
  ByteWriter w(std::span<uint8_t>(f.buffer.data(), f.size), f.cursor);
  const size_t start = f.cursor;
  if (f.fileType == 0) {
    f.error =
        WriteXsnp(w, CaptureBank(BankOfMedium(f.medium)), versions.Get(kChunkXSNP), ImageWords());
  } else if (f.fileType == 1) {
    WriteXpcr(w, CaptureXprb(), CaptureXcur(), CaptureXpre(), CurrentSetVersions(), ImageWords());
  }
  // An overflow replaces any error WriteXsnp returned.
  if (w.overflow()) f.error = kErrMemoryFull;
  f.cursor = w.pos();
  f.size = static_cast<unsigned>(w.pos() - start);
}

void ChunkCodec::Read(Filer& f) {
  // Clamped so a size larger than the buffer cannot read past its end.
  const std::span<const uint8_t> bytes(f.buffer.data(), std::min<size_t>(f.size, f.buffer.size()));
  if (f.fileType == 0) {
    const BankRead read = ParseXsnp(bytes, f.cursor, ImageWords(), &versions);
    ApplyBank(read, BankOfMedium(f.medium));
    f.error = read.error;
    // The cursor moves only past a chunk that parsed without error.
    if (!read.error) f.cursor = read.header.End();
  } else if (f.fileType == 1) {
    const SetRead read = ParseXpcr(bytes, f.cursor, ImageWords(), &versions);
    f.error = read.error;
    if (!read.error) f.cursor = read.header.End();
    // A set from a file is shown first, setup values and all; nothing of it is taken when the
    // user does not go on.
    setDeclined = false;
    // Every XCUR part is confirmed before any part is applied. A refusal returns with nothing
    // changed, while f.error keeps the parse result.
    if (f.medium != kMediumSerial && host_) {
      for (const SetPart& part : read.parts) {
        const auto* x = std::get_if<XcurData>(&part.body);
        if (!x) continue;
        TextContext context;
        // The difference texts use the delay unit now set in the editor.
        context.delayUnit = model_.SetupValue(mc::DelayUnit);
        if (!host_->ConfirmOverwrite("Load Set", x->image,
                                     SetupDifferences(model_, read, context))) {
          setDeclined = true;
          return;
        }
      }
    }
    // Parts are applied in the order they were read.
    for (const SetPart& part : read.parts) {
      if (auto* x = std::get_if<XprbData>(&part.body)) ApplyXprb(*x);
      if (auto* x = std::get_if<XcurData>(&part.body)) ApplyXcur(*x, f.medium);
      if (auto* x = std::get_if<XpreData>(&part.body)) ApplyXpre(*x);
    }
  } else {
    // Any other file type is refused.
    f.error = kErrIllegalData;
  }
}

}  // namespace korvan
