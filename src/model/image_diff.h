#pragma once
// What each word of a parameter image holds, and the differences between two images as the
// user reads them: channel, control and both values in the scales' texts.

#include <cstdint>
#include <span>
#include <vector>

#include "core/ui.h"
#include "model/control_text.h"
#include "model/presets.h"

namespace korvan {

class Model;

struct ImageWord {
  enum class Kind { Mode, Control, Reserved, Name };
  Kind kind = Kind::Mode;
  int modix = 0;
  int mcix = 0;  // the control (Control), the character index 0..39 (Name)
  int maxStep = 0;
};

class ImageLayout {
 public:
  // Derived from the model's stored controls, as the images are written.
  explicit ImageLayout(const Model& model);
  int Words() const { return static_cast<int>(words_.size()); }
  const ImageWord& At(int word) const { return words_[word]; }
  // The word of a stored control; -1 for a control outside the image.
  int WordOf(int modix, int mcix) const;
  // True when a and b differ in a word no control carries (a reserved word, an input name):
  // the unit learns of those only with the whole set.
  bool DiffersBeyondControls(std::span<const uint16_t> a, std::span<const uint16_t> b) const;

 private:
  std::vector<ImageWord> words_;
  std::vector<std::vector<int>> wordOf_;  // [modix][mcix]
};

// One row per differing parameter of now and then (both of layout.Words() words): the mode
// word, each stored control, each reserved word and each input name as a whole; in image order.
std::vector<DifferenceRow> ImageDifferences(const ImageLayout& layout,
                                            std::span<const uint16_t> now,
                                            std::span<const uint16_t> then,
                                            const TextContext& context);

// One preset slot of a bank: used or empty, with its name, attribute byte (bit 0: locked) and
// image.
struct PresetSlot {
  bool used = false;
  std::string name;
  int attributes = 0;
  ParameterImage image;
};

// One row per slot that differs between now and then (both kPresetsPerBank slots), named
// "<bankName> <slot 1..60>": a preset that comes ("new") or goes ("empty"), or one whose
// parameters, name or lock differ ("3 parameters, name"); the values are the names.
std::vector<DifferenceRow> BankDifferences(const std::string& bankName,
                                           std::span<const PresetSlot> now,
                                           std::span<const PresetSlot> then,
                                           const ImageLayout& layout, const TextContext& context);

}  // namespace korvan
