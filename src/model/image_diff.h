#pragma once
// What each word of a parameter image holds, and the differences between two images as the
// user reads them: channel, control and both values in the scales' texts.

#include <cstdint>
#include <span>
#include <vector>

#include "core/ui.h"
#include "model/control_text.h"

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

}  // namespace korvan
