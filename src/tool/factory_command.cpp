// korvan-tool factory: the built-in factory bank as a bank file.

#include <iostream>

#include "core/manual_scheduler.h"
#include "editor/editor.h"
#include "tool/commands.h"
#include "tool/tool_ui.h"
#include "transfer/factory_bank.h"
#include "transfer/file_kind.h"
#include "core/safe_file.h"

namespace korvan::tool {
namespace {

// Returns 2 for a name that is not a bank name and 1 when the target or the write fails. The
// factory bank bytes go straight into the Filer and are written by Store under the output name.
int RunFactory(const std::string& out) {
  if (FileKindOf(out) != kFileBank) {
    std::cerr << out << ": not a bank file name (.kvn); nothing written\n";
    return 2;
  }
  std::string error;
  if (CheckSaveTarget(out, error) != FileFault::None) {
    std::cerr << error << '\n';
    return 1;
  }
  ToolUi ui;
  ManualScheduler clock;
  Editor editor(ui, clock);
  Filer f(editor.chunks(), editor.ui(), editor.texter());
  f.fileType = kFileBank;
  f.fileName = out;
  const auto bank = FactoryBank();
  f.buffer.assign(bank.begin(), bank.end());
  f.size = static_cast<unsigned>(f.buffer.size());
  f.Store();
  if (f.error) {
    // ReportError puts the message into ui.lastBox, which is then printed.
    f.ReportError(true);
    std::cerr << ui.lastBox << '\n';
    return 1;
  }
  return 0;
}

}  // namespace

void AddFactoryCommand(CLI::App& app, int& rc) {
  auto* cmd = app.add_subcommand("factory", "Writes the built-in factory bank as a bank file");
  // Static so the option stays bound when the callback runs after parsing.
  static std::string out;
  cmd->add_option("-o", out, "Bank file to write (.kvn)")->required();
  cmd->callback([&rc] { rc = RunFactory(out); });
}

}  // namespace korvan::tool
