#pragma once
// Edits given as text, made as the user makes them: "MODIX.MCIX=VALUE" sets a control, "ab"
// switches between A and B; items are separated by ';'. The program takes a script from
// KORVAN_REMOTE_EDITS, so a test can edit a running editor it then kills.

#include <string>

namespace korvan {

class Editor;

// Makes the edits in order; false (why says which item) at the first item that does not read.
bool RunEditScript(Editor& editor, const std::string& script, std::string& why);

}  // namespace korvan
