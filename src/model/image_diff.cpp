/*
 * Lays out a parameter image as a list of words and turns the differences between images into
 * readable rows. The layout puts the operating mode in word 0, then each stored control module by
 * module, then one reserved word per module, then the input names one byte per word. EditHistory
 * indexes images by this layout and relies on word 0 being the mode. ImageDifferences names each
 * differing word through the name and text functions, and BankDifferences sums up whole preset
 * slots by counting those rows.
 */
#include "model/image_diff.h"

#include <algorithm>

#include "model/control_ids.h"
#include "model/control_names.h"
#include "model/model.h"
#include "model/presets.h"

namespace korvan {

ImageLayout::ImageLayout(const Model& model) : wordOf_(kModuleCount) {
  const MCtrl& opMode = model.Ctrl(kSetupModix, mc::OpMode);
  words_.push_back({ImageWord::Kind::Mode, kSetupModix, mc::OpMode, opMode.maxStep});
  for (int m = 0; m < kModuleCount; ++m) {
    const Modul& mod = model.Module(m);
    wordOf_[m].assign(mod.controls.size(), -1);
    for (const MCtrl& c : mod.controls) {
      // A control that is not stored gets no word and keeps -1 in wordOf_, which WordOf passes on.
      if (!c.Stored()) continue;
      wordOf_[m][c.mcix] = Words();
      words_.push_back({ImageWord::Kind::Control, m, c.mcix, c.maxStep});
    }
  }
  for (int m = 0; m < kModuleCount; ++m)
    words_.push_back({ImageWord::Kind::Reserved, m, 0, 0xFFFF});
  for (int k = 0; k < kInputNameCount * kNameBytes; ++k)
    words_.push_back({ImageWord::Kind::Name, kFirstInputModix + k / kNameBytes, k, 0xFF});
}

int ImageLayout::WordOf(int modix, int mcix) const {
  if (modix < 0 || modix >= kModuleCount) return -1;
  if (mcix < 0 || mcix >= static_cast<int>(wordOf_[modix].size())) return -1;
  return wordOf_[modix][mcix];
}

bool ImageLayout::DiffersBeyondControls(std::span<const uint16_t> a,
                                        std::span<const uint16_t> b) const {
  // Only the common prefix of a, b and the layout is compared, and mode and control words never
  // count.
  const size_t n = std::min({a.size(), b.size(), words_.size()});
  for (size_t i = 0; i < n; ++i) {
    const ImageWord::Kind kind = words_[i].kind;
    if (a[i] != b[i] && (kind == ImageWord::Kind::Reserved || kind == ImageWord::Kind::Name))
      return true;
  }
  return false;
}

namespace {

std::string ValueText(const ImageWord& w, int value, const TextContext& context) {
  std::string text = ControlValueText(w.modix, w.mcix, value, context);
  // With no scale text, a control whose maxStep is 1 shows "On" for 1 and "Off" for 0; any other
  // control shows the plain number.
  if (!text.empty()) return text;
  if (w.maxStep == 1) return value ? "On" : "Off";
  return std::to_string(value);
}

std::string NameAt(std::span<const uint16_t> image, int first) {
  std::string s;
  for (int k = 0; k < kNameBytes; ++k) {
    // Each word holds one character in its low byte, and the first zero ends the name, so "Kick"
    // followed by zeros reads "Kick".
    const char c = static_cast<char>(image[first + k] & 0xFF);
    if (c == 0) break;
    s += c;
  }
  return s;
}

}  // namespace

std::vector<DifferenceRow> ImageDifferences(const ImageLayout& layout,
                                            std::span<const uint16_t> now,
                                            std::span<const uint16_t> then,
                                            const TextContext& context) {
  std::vector<DifferenceRow> rows;
  const int n = layout.Words();
  // Images of any other length give no rows at all; BankDifferences relies on this.
  if (static_cast<int>(now.size()) != n || static_cast<int>(then.size()) != n) return rows;
  for (int i = 0; i < n; ++i) {
    const ImageWord& w = layout.At(i);
    if (w.kind == ImageWord::Kind::Name) {
      // A name is one parameter: compared and shown whole, from its first character's word.
      if (w.mcix % kNameBytes != 0) continue;
      bool same = true;
      for (int k = 0; k < kNameBytes; ++k) same = same && now[i + k] == then[i + k];
      if (!same) rows.push_back({ChannelName(w.modix), "name", NameAt(now, i), NameAt(then, i)});
      continue;
    }
    if (now[i] == then[i]) continue;
    // The mode word takes the default branch and is read as the setup control OpMode, with that
    // control's own name and scale.
    switch (w.kind) {
      case ImageWord::Kind::Reserved:
        rows.push_back({ChannelName(w.modix), "reserved word", std::to_string(now[i]),
                        std::to_string(then[i])});
        break;
      default:
        rows.push_back({ChannelName(w.modix), ControlName(w.modix, w.mcix),
                        ValueText(w, now[i], context), ValueText(w, then[i], context)});
        break;
    }
  }
  return rows;
}

namespace {

std::string SlotText(const PresetSlot& slot) {
  if (!slot.used) return "empty";
  return (slot.attributes & 1) ? slot.name + " (locked)" : slot.name;
}

}  // namespace

std::vector<DifferenceRow> BankDifferences(const std::string& bankName,
                                           std::span<const PresetSlot> now,
                                           std::span<const PresetSlot> then,
                                           const ImageLayout& layout, const TextContext& context) {
  std::vector<DifferenceRow> rows;
  const size_t n = std::min(now.size(), then.size());
  for (size_t i = 0; i < n; ++i) {
    const PresetSlot& a = now[i];
    const PresetSlot& b = then[i];
    if (!a.used && !b.used) continue;
    std::string what;
    if (!a.used || !b.used) {
      // When only now's slot is used the row says "empty"; when only then's slot is used it says
      // "new".
      what = a.used ? "empty" : "new";
    } else {
      // Equal images skip the comparison; otherwise the number of rows from ImageDifferences is
      // the parameter count.
      const size_t params =
          a.image == b.image ? 0 : ImageDifferences(layout, a.image, b.image, context).size();
      // Images of another length than the layout's cannot be compared word by word.
      const bool unlike = a.image != b.image && params == 0;
      auto add = [&what](const std::string& part) { what += (what.empty() ? "" : ", ") + part; };
      // Parts are joined with commas in a fixed order: three parameters plus a changed name give
      // "3 parameters, name", and a single one reads "1 parameter".
      if (params > 0) add(std::to_string(params) + (params == 1 ? " parameter" : " parameters"));
      if (unlike) add("parameters");
      if (a.name != b.name) add("name");
      if ((a.attributes & 1) != (b.attributes & 1)) add("lock");
      // Used slots that match in image, name and lock bit give no row.
      if (what.empty()) continue;
    }
    // Slots are numbered from 1, so index 4 of bank "B" is "B 5".
    rows.push_back({bankName + " " + std::to_string(i + 1), what, SlotText(a), SlotText(b), true});
  }
  return rows;
}

}  // namespace korvan
