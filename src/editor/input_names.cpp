/*
 * Compares typed text with the stored input name; only a change is written, inside one undo step,
 * marked edited, then SyncToPcExecute runs.
 */
#include "editor/input_names.h"

#include "editor/editor.h"
#include "model/control_names.h"
#include "model/modul.h"

namespace korvan {

NameCommit CommitInputNameEdit(Editor& editor, int input, const std::string& text) {
  PresetStore& presets = editor.presets();
  NameCommit c = CommitInputName(text, NameText(presets.InputNames[input]));
  // Unchanged text opens no undo step and sends nothing.
  if (!c.changed) return c;
  EditHistory& history = editor.history();
  history.BeginStep(ChannelName(kFirstInputModix + input) + " name");
  presets.InputNames[input] = MakeNameField(c.name);
  editor.model().EditedFlag = true;
  history.EndStep();
  // Runs after EndStep, so the undo step is already closed when the set goes out.
  editor.SyncToPcExecute();
  return c;
}

}  // namespace korvan
