#pragma once
// The user's steps over the current set, for undo and redo. A step is what one user action
// changed in the parameter image: one edit session of one control (a fader drag, a typed value,
// a run of key presses), or a whole operation (a recall, a loaded set, an A/B switch) bracketed
// by BeginStep/EndStep. Undo and redo put the values back through the model's own change path,
// so rules, links and the send queue behave as for any other change: a linked unit receives the
// controls that differ and nothing else. Changes received from the unit are never steps.

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "model/image_diff.h"
#include "model/presets.h"

namespace korvan {

class Model;
struct MCtrl;

struct WordChange {
  uint16_t word = 0;
  uint16_t before = 0;
  uint16_t after = 0;
};

struct HistoryStep {
  std::string name;
  std::vector<WordChange> changes;
  int sideBefore = -1;  // an A/B switch: the side left and the side taken (else -1)
  int sideAfter = -1;
};

class EditHistory {
 public:
  static constexpr size_t kMaxSteps = 1000;
  static constexpr size_t kMaxBytes = size_t{8} << 20;
  // Edits of one control closer together than this are one step (key presses, wheel turns).
  static constexpr int64_t kCoalesceMs = 1000;

  // model and presets must outlive the history; now gives milliseconds.
  EditHistory(Model& model, PresetStore& presets, std::function<int64_t()> now);

  // The user's edit of c is stored (it was previous before) and not yet notified.
  void UserEdit(const MCtrl& c, int previous);
  // A gesture (press to release of a fader or a handle): its edits are one step, named name or,
  // without one, after the first control it changes.
  void BeginGesture(const std::string& name = {});
  void EndGesture();
  bool InGesture() const { return gesture_; }
  // An operation that is one step whatever it touches; user edits inside belong to it. Nests.
  void BeginStep(const std::string& name);
  void EndStep(int sideBefore = -1, int sideAfter = -1);
  // Closes the open edit session (after the change queue is drained), recording it when it
  // changed anything. Nothing happens inside an operation.
  void Settle() { Settle(-1, 0); }
  // Forgets every step (a set received from the unit).
  void Clear();

  bool CanUndo() const { return open_.has_value() || !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }
  // The name of the step Undo or Redo would take back ("" when none).
  std::string UndoName() const;
  std::string RedoName() const;
  size_t UndoCount() const { return undo_.size(); }
  size_t RedoCount() const { return redo_.size(); }

  // How many words the next undo (redo) would put back that changed since the step, which only
  // the unit's panel does.
  int Overwrites(bool undo);
  // Undoes (redoes) the last step; the step taken back, or null when there was none.
  const HistoryStep* Undo();
  const HistoryStep* Redo();

  // Brings the model to target (an image of ImageWords() words) through the change path: the
  // operating mode first, then setup controls, then the channels, then reserved words and names.
  // Words equal in both are not touched. Not a step by itself.
  void ApplyTarget(std::span<const uint16_t> target);

  // Memory held by the recorded steps.
  size_t Bytes() const;
  const ImageLayout& Layout() const { return layout_; }

 private:
  struct Open {
    std::string name;
    const MCtrl* control = nullptr;  // null for an operation
    int64_t lastEdit = 0;
    ParameterImage before;
  };
  void Drain();
  // Settles with word of the image taken as value (an edit stored but not yet its step's).
  void Settle(int word, int value);
  void Push(HistoryStep step);
  void StartOpen(const std::string& name, const MCtrl* control);
  const HistoryStep* Move(std::deque<HistoryStep>& from, std::deque<HistoryStep>& to, bool undo);

  Model& model_;
  PresetStore& presets_;
  std::function<int64_t()> now_;
  ImageLayout layout_;
  std::deque<HistoryStep> undo_;
  std::deque<HistoryStep> redo_;
  std::optional<Open> open_;
  int depth_ = 0;
  bool gesture_ = false;
  std::string gestureName_;
  bool applying_ = false;
  int pendingSideBefore_ = -1;
  int pendingSideAfter_ = -1;
};

}  // namespace korvan
