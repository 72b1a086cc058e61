// Undo and redo of the user's steps, the A/B comparison and the list of differences shown
// before an overwrite, on an editor as the program starts it.

#include <gtest/gtest.h>

#include "model/control_ids.h"
#include "model/edit_history.h"
#include "model/list_scales.h"
#include "support/editor_fixture.h"

namespace korvan::test {
namespace {

class EditHistoryTest : public EditorTest {
 protected:
  EditHistory& history() { return editor.history(); }
  ParameterImage Image() {
    if (!model().QueueEmpty()) model().ProcessChanges();
    return presets().Image();
  }
  // One fader drag: press, positions, release.
  void Drag(int modix, std::initializer_list<int> values) {
    history().BeginGesture();
    for (int v : values) {
      model().EditValue(C(modix, mc::Level), v);
      clock.Advance(30);
    }
    history().EndGesture();
  }
  // A change made on the unit's panel, as the live exchange applies it.
  void Panel(int modix, int mcix, int v) {
    editor.history().Settle();
    model().ApplyReceivedEntry(modix, mcix, v);
    model().ProcessChanges();
  }
};

TEST_F(EditHistoryTest, ADragIsOneStepAndUndoRedoWalkTheSteps) {
  const ParameterImage start = Image();
  Drag(Out(3), {140, 130, 120, 110});
  const ParameterImage afterDrag = Image();
  Edit(Out(3), mc::Mute, 1 - V(Out(3), mc::Mute));
  EXPECT_EQ(history().UndoCount(), 1u);  // the mute's session is still open
  EXPECT_EQ(editor.UndoCaption(), "Undo Output 3 mute");

  ASSERT_TRUE(editor.Undo());
  EXPECT_EQ(Image(), afterDrag);
  EXPECT_EQ(editor.UndoCaption(), "Undo Output 3 gain");
  EXPECT_EQ(editor.RedoCaption(), "Redo Output 3 mute");
  ASSERT_TRUE(editor.Undo());
  EXPECT_EQ(Image(), start);
  EXPECT_EQ(editor.UndoCaption(), "Undo");
  EXPECT_FALSE(editor.Undo());

  ASSERT_TRUE(editor.Redo());
  EXPECT_EQ(V(Out(3), mc::Level), 110);
  // A new step drops what could be redone.
  Edit(Out(1), mc::Level, 99);
  history().Settle();
  EXPECT_FALSE(history().CanRedo());
  EXPECT_EQ(editor.RedoCaption(), "Redo");
  EXPECT_TRUE(model().EditedFlag);
}

TEST_F(EditHistoryTest, EditsOfOneControlCoalesceWithinASecondOutsideAGesture) {
  struct Case {
    int gapMs;
    size_t steps;
  };
  for (const Case& c : {Case{200, 1}, Case{2500, 3}}) {
    history().Clear();
    for (int v : {10, 20, 30}) {
      model().EditValue(C(Out(2), mc::EqGain(0)), v);
      clock.Advance(c.gapMs);
    }
    history().Settle();
    EXPECT_EQ(history().UndoCount(), c.steps) << c.gapMs;
  }
  // A new press starts a new step even right after the last one.
  history().Clear();
  Drag(Out(2), {50});
  Drag(Out(2), {60});
  EXPECT_EQ(history().UndoCount(), 2u);
}

// An EQ handle moves a band's frequency and gain in turn: the whole drag is the one step, named
// as the page names it, and undo puts both back.
TEST_F(EditHistoryTest, AHandleDragOverTwoControlsIsOneNamedStep) {
  const ParameterImage start = Image();
  history().BeginGesture("Output 2 EQ band 1");
  for (int k = 1; k <= 3; ++k) {
    model().EditValue(C(Out(2), mc::EqFreq(0)), 40 + k);
    model().EditValue(C(Out(2), mc::EqGain(0)), 70 + k);
    clock.Advance(2000);  // slower than coalescing: the gesture alone holds it together
  }
  history().EndGesture();
  EXPECT_EQ(history().UndoCount(), 1u);
  EXPECT_EQ(editor.UndoCaption(), "Undo Output 2 EQ band 1");
  ASSERT_TRUE(editor.Undo());
  EXPECT_EQ(Image(), start);
  // Without a name the step is the first control's.
  history().BeginGesture();
  model().EditValue(C(Out(2), mc::EqGain(0)), 80);
  model().EditValue(C(Out(2), mc::EqFreq(0)), 50);
  history().EndGesture();
  EXPECT_EQ(editor.UndoCaption(), "Undo Output 2 EQ 1 gain");

  // A gesture whose release never came ends at the next undo: later edits are steps again.
  history().BeginGesture("Output 2 EQ band 1");
  model().EditValue(C(Out(2), mc::EqGain(0)), 90);
  ASSERT_TRUE(editor.Undo());
  Edit(Out(1), mc::Level, 99);
  clock.Advance(2000);
  Edit(Out(3), mc::Level, 98);
  history().Settle();
  EXPECT_EQ(editor.UndoCaption(), "Undo Output 3 gain");
}

TEST_F(EditHistoryTest, OperationsAreOneStepAndUndoRestoresTheWholeImage) {
  // A preset made in another configuration, with links and a name.
  ChangeMode(2);
  Edit(kSetupModix, mc::InStereoLink, 1);
  Edit(Out(4), mc::HPFreq, 300);
  presets().InputNames[1] = MakeNameField("KICK");
  presets().StorePreset(kInternalBank, 4);
  presets().RecallPreset(kInternalBank, 0);
  history().Clear();

  struct Case {
    const char* caption;
    std::function<void()> act;
  };
  const std::vector<Case> cases = {
      {"Undo Recall Internal 5", [&] { presets().RecallPreset(kInternalBank, 4); }},
      {"Undo Out Configuration", [&] { ChangeMode(3); }},
      {"Undo In Stereo Link", [&] { Edit(kSetupModix, mc::InStereoLink, 3); }},
  };
  for (const Case& c : cases) {
    Edit(kFirstInputModix, mc::Level, 77);  // input A, copied to its partners by a link
    history().Settle();
    const ParameterImage before = Image();
    c.act();
    const ParameterImage after = Image();
    ASSERT_NE(after, before) << c.caption;
    EXPECT_EQ(editor.UndoCaption(), c.caption);
    ASSERT_TRUE(editor.Undo()) << c.caption;
    EXPECT_EQ(Image(), before) << c.caption;
    ASSERT_TRUE(editor.Redo()) << c.caption;
    EXPECT_EQ(Image(), after) << c.caption;
  }
}

TEST_F(EditHistoryTest, PanelChangesAreNoStepsAndAnUndoOverThemAsksFirst) {
  Edit(Out(3), mc::Level, 120);
  Panel(Out(5), mc::Level, 111);  // elsewhere: left alone by the undo
  EXPECT_EQ(history().UndoCount(), 1u);
  ASSERT_TRUE(editor.Undo());
  EXPECT_EQ(V(Out(3), mc::Level), mc::kZeroDbGain);
  EXPECT_EQ(V(Out(5), mc::Level), 111);
  EXPECT_TRUE(ui.boxes.empty());

  ASSERT_TRUE(editor.Redo());
  Panel(Out(3), mc::Level, 100);  // the same control, moved on the panel
  ui.Answer(MsgResult::No);
  EXPECT_FALSE(editor.Undo());
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].buttons, MsgButtons::YesNo);
  EXPECT_EQ(V(Out(3), mc::Level), 100);
  ui.Answer(MsgResult::Yes);
  EXPECT_TRUE(editor.Undo());
  EXPECT_EQ(V(Out(3), mc::Level), mc::kZeroDbGain);
}

TEST_F(EditHistoryTest, ALockedUnitRefusesUndoWithThePopup) {
  Edit(Out(1), mc::Level, 90);
  editor.SetLockState(1);
  EXPECT_FALSE(editor.Undo());
  EXPECT_EQ(V(Out(1), mc::Level), 90);
  EXPECT_EQ(ui.popupWhat, "Cannot change Parameter");
  EXPECT_EQ(ui.popupWhy, "Parameter is locked");
  editor.SetLockState(0);
  EXPECT_TRUE(editor.Undo());
}

TEST_F(EditHistoryTest, TheHistoryKeepsItsLastThousandSteps) {
  for (int i = 0; i < 1100; ++i) {
    Edit(Out(1 + i % 6), mc::Level, i % 300);
    clock.Advance(2000);
  }
  history().Settle();
  EXPECT_EQ(history().UndoCount(), EditHistory::kMaxSteps);
  EXPECT_LT(history().Bytes(), size_t{200} * EditHistory::kMaxSteps);
}

TEST_F(EditHistoryTest, ABSwitchesBetweenTwoStatesAndUndoFollowsTheSide) {
  Edit(Out(2), mc::Level, 100);
  editor.SwitchAB();  // B starts as a copy of A
  EXPECT_STREQ(editor.ab().Letter(), "B");
  EXPECT_EQ(V(Out(2), mc::Level), 100);
  const int mute = V(Out(4), mc::Mute);
  Edit(Out(2), mc::Level, 200);
  Edit(Out(4), mc::Mute, 1 - mute);
  editor.SwitchAB();
  EXPECT_STREQ(editor.ab().Letter(), "A");
  EXPECT_EQ(V(Out(2), mc::Level), 100);
  EXPECT_EQ(V(Out(4), mc::Mute), mute);
  editor.SwitchAB();
  EXPECT_EQ(V(Out(2), mc::Level), 200);
  EXPECT_EQ(V(Out(4), mc::Mute), 1 - mute);
  EXPECT_EQ(editor.UndoCaption(), "Undo Switch to B");
  ASSERT_TRUE(editor.Undo());
  EXPECT_STREQ(editor.ab().Letter(), "A");
  EXPECT_EQ(V(Out(2), mc::Level), 100);
  editor.SwitchAB();  // B still holds what was left there
  EXPECT_EQ(V(Out(2), mc::Level), 200);
}

TEST_F(EditHistoryTest, RecallListsTheDifferencesAndCancelChangesNothing) {
  presets().StorePreset(kInternalBank, 7);
  const int mute = V(Out(3), mc::Mute);
  Edit(Out(3), mc::Level, 120);
  Edit(Out(3), mc::Mute, 1 - mute);
  presets().InputNames[0] = MakeNameField("VOX");
  history().Settle();
  const ParameterImage before = Image();
  const size_t steps = history().UndoCount();

  ui.differenceAnswers = {false};
  EXPECT_FALSE(presets().RecallPreset(kInternalBank, 7));
  EXPECT_TRUE(presets().RecallCancelled());
  EXPECT_EQ(ui.differencesTitle, "Recall Internal 8");
  EXPECT_EQ(Image(), before);
  EXPECT_EQ(history().UndoCount(), steps);
  const std::vector<std::vector<std::string>> expected = {
      {"Input A", "name", "VOX", "INPUT A "},
      {"Output 3", "gain", ControlValueText(Out(3), mc::Level, 120, {}),
       ControlValueText(Out(3), mc::Level, mc::kZeroDbGain, {})},
      {"Output 3", "mute", mute ? "Off" : "On", mute ? "On" : "Off"},
  };
  std::vector<std::vector<std::string>> got;
  for (const DifferenceRow& r : ui.differences)
    got.push_back({r.channel, r.control, r.now, r.then});
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, expected);

  // An empty preset is no cancel; the same set lists nothing and asks nothing.
  EXPECT_FALSE(presets().RecallPreset(kCardBank, 59));
  EXPECT_FALSE(presets().RecallCancelled());
  ui.differenceAnswers = {true};
  EXPECT_TRUE(presets().RecallPreset(kInternalBank, 7));
  EXPECT_EQ(history().UndoCount(), steps + 1);
  const int lists = ui.differenceLists;
  EXPECT_TRUE(presets().RecallPreset(kInternalBank, 7));
  EXPECT_EQ(ui.differenceLists, lists);
}

}  // namespace
}  // namespace korvan::test
