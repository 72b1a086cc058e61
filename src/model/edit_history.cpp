#include "model/edit_history.h"

#include "model/control_ids.h"
#include "model/control_names.h"
#include "model/model.h"
#include "model/output_configuration.h"

namespace korvan {

EditHistory::EditHistory(Model& model, PresetStore& presets, std::function<int64_t()> now)
    : model_(model), presets_(presets), now_(std::move(now)), layout_(model) {}

void EditHistory::Drain() {
  if (!model_.QueueEmpty()) model_.ProcessChanges();
}

void EditHistory::StartOpen(const std::string& name, const MCtrl* control) {
  // The step starts from the state as it is now: whatever came before (the unit's panel, the
  // rules of an earlier step) is settled first and is not part of it.
  Drain();
  open_ = Open{name, control, now_(), presets_.Image()};
}

void EditHistory::UserEdit(const MCtrl& c, int previous) {
  if (applying_ || depth_ > 0) return;
  const int64_t t = now_();
  // Inside a gesture every control it moves (an EQ handle: frequency and gain) is the one step.
  if (open_ && open_->control &&
      (gesture_ || (open_->control == &c && t - open_->lastEdit <= kCoalesceMs))) {
    open_->lastEdit = t;
    return;
  }
  // The new value is already stored: the session before ends, and this one starts, with the
  // control as it was.
  const int word = layout_.WordOf(c.modix, c.mcix);
  Settle(word, previous);
  StartOpen(gesture_ && !gestureName_.empty() ? gestureName_ : ParameterCaption(c.modix, c.mcix),
            &c);
  if (word >= 0) open_->before[word] = static_cast<uint16_t>(previous);
}

void EditHistory::BeginGesture(const std::string& name) {
  if (depth_ == 0) Settle();
  gesture_ = true;
  gestureName_ = name;
}

void EditHistory::EndGesture() {
  gesture_ = false;
  gestureName_.clear();
  Settle();
}

void EditHistory::BeginStep(const std::string& name) {
  if (depth_++ > 0) return;
  Settle();
  StartOpen(name, nullptr);
}

void EditHistory::EndStep(int sideBefore, int sideAfter) {
  if (depth_ == 0) return;
  if (--depth_ > 0) return;
  pendingSideBefore_ = sideBefore;
  pendingSideAfter_ = sideAfter;
  Settle();
  pendingSideBefore_ = pendingSideAfter_ = -1;
}

void EditHistory::Settle(int word, int value) {
  if (depth_ > 0 || !open_) return;
  Drain();
  ParameterImage after = presets_.Image();
  if (word >= 0) after[word] = static_cast<uint16_t>(value);
  HistoryStep step;
  step.name = std::move(open_->name);
  step.sideBefore = pendingSideBefore_;
  step.sideAfter = pendingSideAfter_;
  pendingSideBefore_ = pendingSideAfter_ = -1;
  const ParameterImage& before = open_->before;
  for (size_t i = 0; i < after.size() && i < before.size(); ++i)
    if (before[i] != after[i])
      step.changes.push_back({static_cast<uint16_t>(i), before[i], after[i]});
  open_.reset();
  // An A/B switch between two equal states is still a switch of the side heard.
  if (!step.changes.empty() || step.sideBefore >= 0) Push(std::move(step));
}

void EditHistory::Push(HistoryStep step) {
  step.changes.shrink_to_fit();
  undo_.push_back(std::move(step));
  redo_.clear();
  while (!undo_.empty() && (undo_.size() > kMaxSteps || Bytes() > kMaxBytes)) undo_.pop_front();
}

void EditHistory::Clear() {
  undo_.clear();
  redo_.clear();
  open_.reset();
  depth_ = 0;
  gesture_ = false;
  gestureName_.clear();
}

std::string EditHistory::UndoName() const {
  if (open_ && depth_ == 0) return open_->name;
  return undo_.empty() ? std::string() : undo_.back().name;
}

std::string EditHistory::RedoName() const {
  return redo_.empty() ? std::string() : redo_.back().name;
}

int EditHistory::Overwrites(bool undo) {
  Settle();
  const std::deque<HistoryStep>& stack = undo ? undo_ : redo_;
  if (stack.empty()) return 0;
  Drain();
  const ParameterImage now = presets_.Image();
  int n = 0;
  for (const WordChange& c : stack.back().changes)
    if (now[c.word] != (undo ? c.after : c.before)) ++n;
  return n;
}

const HistoryStep* EditHistory::Undo() {
  return Move(undo_, redo_, true);
}
const HistoryStep* EditHistory::Redo() {
  return Move(redo_, undo_, false);
}

const HistoryStep* EditHistory::Move(std::deque<HistoryStep>& from, std::deque<HistoryStep>& to,
                                     bool undo) {
  if (depth_ > 0) return nullptr;
  // A gesture still open here lost its release: it ends with the step it made.
  gesture_ = false;
  gestureName_.clear();
  Settle();
  if (from.empty()) return nullptr;
  Drain();
  ParameterImage target = presets_.Image();
  for (const WordChange& c : from.back().changes) target[c.word] = undo ? c.before : c.after;
  ApplyTarget(target);
  to.push_back(std::move(from.back()));
  from.pop_back();
  return &to.back();
}

void EditHistory::ApplyTarget(std::span<const uint16_t> target) {
  if (static_cast<int>(target.size()) != layout_.Words()) return;
  applying_ = true;
  Drain();
  ParameterImage now = presets_.Image();

  // The mode first: its reset rebuilds links and routing, which the values below then follow.
  if (now[0] != target[0]) {
    model_.SetValue(model_.Setup(mc::OpMode), target[0], NOTIFY_FULL);
    ApplyOutputConfiguration(model_);
    Drain();
    now = presets_.Image();
  }
  // Setup controls (links among them) before the channels, drained in between, so a link's
  // copy runs before the values it links are set. A rule may still move a value: a few passes.
  for (int pass = 0; pass < 3; ++pass) {
    bool changed = false;
    for (int module = 0; module < 2; ++module) {
      for (int i = 1; i < layout_.Words(); ++i) {
        const ImageWord& w = layout_.At(i);
        if (w.kind != ImageWord::Kind::Control || now[i] == target[i]) continue;
        if ((w.modix == kSetupModix) != (module == 0)) continue;
        model_.SetValue(model_.Ctrl(w.modix, w.mcix), target[i], NOTIFY_FULL);
        changed = true;
      }
      Drain();
      now = presets_.Image();
    }
    if (!changed) break;
  }
  bool namesChanged = false;
  for (int i = 1; i < layout_.Words(); ++i) {
    const ImageWord& w = layout_.At(i);
    if (now[i] == target[i]) continue;
    if (w.kind == ImageWord::Kind::Reserved) {
      model_.Module(w.modix).reservedWord = target[i];
    } else if (w.kind == ImageWord::Kind::Name) {
      presets_.InputNames[w.mcix / kNameBytes][w.mcix % kNameBytes] =
          static_cast<char>(target[i] & 0xFF);
      namesChanged = true;
    }
  }
  if (namesChanged) model_.EditedFlag = true;
  applying_ = false;
}

size_t EditHistory::Bytes() const {
  size_t n = 0;
  for (const auto* stack : {&undo_, &redo_})
    for (const HistoryStep& s : *stack)
      n += sizeof(HistoryStep) + s.name.capacity() + s.changes.capacity() * sizeof(WordChange);
  return n;
}

}  // namespace korvan
