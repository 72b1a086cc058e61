#pragma once
// The setup values a set file or a unit's set carries beside its parameter image (the
// temperature unit, muting at power on, and three more), as rows of the differences window:
// what reading the set would change in the editor.

#include <vector>

#include "core/ui.h"
#include "model/control_text.h"
#include "transfer/chunk_format.h"

namespace korvan {

class Model;

// One row per setup value of read that differs from the model's (now) and would be taken.
std::vector<DifferenceRow> SetupDifferences(const Model& model, const SetRead& read,
                                            const TextContext& context);

}  // namespace korvan
