#pragma once
// An input name typed on the Display page, committed as one undo step.

#include <string>

#include "window/graph_page_rules.h"

namespace korvan {

class Editor;

// Commits text as input input's name (0..3): upper-cased and cut as CommitInputName does. A
// change is one undo step ("Input A name"), marks the set edited and goes to a linked unit with
// the whole set. Returns the commit: the name to show and whether it changed.
NameCommit CommitInputNameEdit(Editor& editor, int input, const std::string& text);

}  // namespace korvan
