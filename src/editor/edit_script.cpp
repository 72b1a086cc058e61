/*
 * Reads a ';'-separated script and applies each edit through the model, as a user edit would be,
 * running ProcessChanges after every one; "ab" goes to the editor's A/B switch.
 */
#include "editor/edit_script.h"

#include <charconv>
#include <sstream>

#include "editor/editor.h"

namespace korvan {
namespace {

// The whole text must be a number: empty text, trailing characters or a value out of int range all
// fail.
bool Number(const std::string& text, int& out) {
  const char* end = text.data() + text.size();
  const auto [p, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && p == end && !text.empty();
}

}  // namespace

bool RunEditScript(Editor& editor, const std::string& script, std::string& why) {
  std::istringstream items(script);
  std::string item;
  while (std::getline(items, item, ';')) {
    // Empty items, such as the one after a trailing ';', are skipped.
    if (item.empty()) continue;
    if (item == "ab") {
      editor.SwitchAB();
      continue;
    }
    const size_t dot = item.find('.'), eq = item.find('=');
    int modix = 0, mcix = 0, value = 0;
    // For example, "2.5=-10" gives modix 2, mcix 5 and value -10; only the two indices are
    // range-checked, not the value.
    if (dot == std::string::npos || eq == std::string::npos || eq < dot ||
        !Number(item.substr(0, dot), modix) || !Number(item.substr(dot + 1, eq - dot - 1), mcix) ||
        !Number(item.substr(eq + 1), value) || modix < 0 || modix >= kModuleCount || mcix < 0 ||
        mcix >= static_cast<int>(editor.model().Module(modix).controls.size())) {
      why = "cannot read the edit \"" + item + "\"";
      return false;
    }
    Model& model = editor.model();
    model.EditValue(model.Ctrl(modix, mcix), value);
    model.ProcessChanges();
  }
  return true;
}

}  // namespace korvan
