// korvan-tool edit: a set file changed as a user would change it in the editor.

#include <charconv>
#include <iostream>
#include <string>
#include <vector>

#include "core/manual_scheduler.h"
#include "editor/editor.h"
#include "model/change_rules.h"
#include "model/control_ids.h"
#include "tool/commands.h"
#include "tool/tool_ui.h"
#include "transfer/file_kind.h"
#include "core/safe_file.h"

namespace korvan::tool {
namespace {

// One parsed edit. select marks the SEL:MODIX form, which becomes a step of 1 on the module's
// select control.
struct Edit {
  bool select = false;
  int modix = 0;
  int mcix = 0;
  int step = 0;
};

// The whole text must be one number: "" and "12x" fail, while "-3" gives -3.
bool ParseInt(std::string_view text, int& v) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

// MODIX:MCIX=STEP or SEL:MODIX.
bool ParseEdit(const std::string& text, const Model& model, Edit& e) {
  if (text.rfind("SEL:", 0) == 0) {
    e.select = true;
    e.mcix = mc::Select;
    e.step = 1;
    // Select modules are 1 to 10, so "SEL:3" presses the select button of module 3 and "SEL:0" is
    // rejected.
    return ParseInt(std::string_view(text).substr(4), e.modix) && e.modix >= 1 && e.modix <= 10;
  }
  const size_t colon = text.find(':');
  const size_t eq = text.find('=');
  // The colon must come before the '='. "2:5=-1" gives module 2, control 5 and step -1. Control 0
  // and controls at or past the module's count are rejected.
  if (colon == std::string::npos || eq == std::string::npos || eq < colon) return false;
  const std::string_view t(text);
  if (!ParseInt(t.substr(0, colon), e.modix) ||
      !ParseInt(t.substr(colon + 1, eq - colon - 1), e.mcix) || !ParseInt(t.substr(eq + 1), e.step))
    return false;
  return e.modix >= 0 && e.modix < kModuleCount && e.mcix > 0 &&
         e.mcix < model.Module(e.modix).controlCount;
}

// Returns 2 for usage errors and 1 for failures. The output name and target are checked before any
// edit is parsed or any set is loaded, so a bad target costs nothing. Without -i, the edits start
// from the state after start-up.
int RunEdit(const std::string& in, const std::string& out, const std::vector<std::string>& edits) {
  ToolUi ui;
  ManualScheduler clock;
  Editor editor(ui, clock);
  Model& model = editor.model();

  // A set written under another kind's name could not be read back as either.
  if (FileKindOf(out) != kFileSet) {
    std::cerr << out << ": not a set file name (.xpc); nothing written\n";
    return 2;
  }
  std::string error;
  if (CheckSaveTarget(out, error) != FileFault::None) {
    std::cerr << error << '\n';
    return 1;
  }

  std::vector<Edit> parsed;
  for (const std::string& text : edits) {
    Edit e;
    if (!ParseEdit(text, model, e)) {
      std::cerr << "not an edit: " << text << " (MODIX:MCIX=STEP or SEL:MODIX)\n";
      return 2;
    }
    parsed.push_back(e);
  }

  if (!in.empty()) {
    if (FileKindOf(in) != kFileSet) {
      std::cerr << in << ": not a set file (.xpc)\n";
      return 1;
    }
    // The name is queued on ui.fileNames before LoadSet, which takes it through the tool's UI. Any
    // failure message ends up in ui.lastBox.
    ui.fileNames.push_back(in);
    if (!editor.files().LoadSet()) {
      std::cerr << ui.lastBox << '\n';
      return 1;
    }
  }

  // Edits are applied in the order given, each followed by ProcessChanges, so a later edit sees
  // the effects of the earlier ones.
  for (const Edit& e : parsed) {
    MCtrl& c = model.Ctrl(e.modix, e.mcix);
    const int before = c.value;
    model.EditValue(c, e.step);
    // A confirmed change of the operating mode resets the outputs, as the setup page does.
    if (e.modix == kSetupModix && e.mcix == mc::OpMode && c.value != before)
      ApplyOutputConfiguration(model);
    model.ProcessChanges();
  }

  ui.fileNames.push_back(out);
  if (!editor.files().SaveSet()) {
    std::cerr << (ui.lastBox.empty() ? out + ": not written" : ui.lastBox) << '\n';
    return 1;
  }
  return 0;
}

}  // namespace

void AddEditCommand(CLI::App& app, int& rc) {
  auto* cmd = app.add_subcommand("edit", "Edits a set as the editor's window controls would");
  // The option variables are static because the callback runs after parsing, long after this
  // function has returned.
  static std::string in, out;
  static std::vector<std::string> edits;
  cmd->add_option("-i", in, "Set file to start from (default: the state after start-up)");
  cmd->add_option("-o", out, "Set file to write")->required();
  cmd->add_option("EDIT", edits, "MODIX:MCIX=STEP, or SEL:MODIX to press a select button");
  cmd->callback([&rc] { rc = RunEdit(in, out, edits); });
}

}  // namespace korvan::tool
