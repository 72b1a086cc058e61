// Store, clear and recall from the bank menus and the store dialog: questions, refusals, the
// menu items, and what a linked editor sends afterwards.

#include "editor/preset_flows.h"

#include <gtest/gtest.h>

#include "transfer/transfer_fixture.h"
#include "transfer/transfers.h"

namespace korvan::test {
namespace {

class PresetFlowsTest : public TransferTest {
 protected:
  // The factory bank fills the internal presets: start from empty banks.
  void SetUp() override {
    TransferTest::SetUp();
    for (int bank : {kInternalBank, kCardBank})
      for (int s = 0; s < kPresetsPerBank; ++s) editor.presets().ClearPreset(bank, s);
  }
  // Stores name into slot of bank through the dialog's OK; true when the dialog closed.
  bool Store(int bank, int slot, const std::string& name, bool lock = false, bool sync = false) {
    auto form = flows.StoreItemClicked(bank, slot);
    if (!form) return false;
    form->name = name;
    form->lock = lock;
    form->syncAlso = sync;
    bool closed = false;
    flows.StoreOk(*form, [&] { closed = true; });
    return closed;
  }
  void Edit(int modix, int mcix, int v) {
    editor.model().EditValue(editor.model().Ctrl(modix, mcix), v);
    editor.model().ProcessChanges();
  }
  PresetMenuItem Item(int bank, int slot) {
    return PresetFlows::MenuItem(editor.presets(), bank, slot);
  }

  PresetFlows flows{editor};
};

TEST_F(PresetFlowsTest, StoringNamesLocksAndMarksTheSlot) {
  EXPECT_FALSE(Item(kCardBank, 4).checked);
  EXPECT_EQ(Item(kCardBank, 4).caption, "5");
  ASSERT_TRUE(Store(kInternalBank, 4, "bass"));
  EXPECT_TRUE(ui.boxes.empty());  // an unused slot: nothing asked
  const PresetMenuItem item = Item(kInternalBank, 4);
  EXPECT_EQ(item.caption, "5 : BASS    ");
  EXPECT_TRUE(item.checked);
  EXPECT_FALSE(item.locked);
  EXPECT_EQ(editor.presets().CurrentPreset.number, 4);
  EXPECT_EQ(editor.presets().CurrentPreset.bank, kInternalBank);
  EXPECT_EQ(NameText(editor.presets().CurrentPresetName), "BASS    ");
  EXPECT_TRUE(ui.Saw("bank menus changed"));

  // The name is cut to eight characters; the lock shows and is asked about next time.
  ui.Answer(MsgResult::Yes);
  ASSERT_TRUE(Store(kInternalBank, 4, "subwoofer", true));
  EXPECT_EQ(ui.boxes.back().text, "Preset nr 5 is not empty, Overwrite?");
  EXPECT_EQ(Item(kInternalBank, 4).caption, "5 : SUBWOOFE");
  EXPECT_TRUE(Item(kInternalBank, 4).locked);
  EXPECT_TRUE(editor.presets().CurrentPresetLocked);
}

TEST_F(PresetFlowsTest, NamesAreStoredInTheUnitsCharacters) {
  // Eight characters, not eight bytes; marked letters upper-cased as plain letters.
  for (const auto& [typed, stored] : std::vector<std::pair<std::string, std::string>>{
           {"grüße", "GRUSSE  "}, {"ïïïïïïïïïï", "IIIIIIII"}, {"€ bass", " BASS   "}}) {
    ui.Answer(MsgResult::Yes);
    ASSERT_TRUE(Store(kCardBank, 2, typed)) << typed;
    EXPECT_EQ(editor.presets().PresetNames[kCardBank].TextAt(2), stored);
    EXPECT_EQ(NameText(editor.presets().CurrentPresetName), stored);
  }
}

TEST_F(PresetFlowsTest, LockedAndUsedSlotsAskFirstAndNoKeepsThem) {
  struct Case {
    int bank;
    bool lock;
    const char* question;
  } cases[] = {
      {kInternalBank, true, "Preset 7 is locked,\n\n Overwrite lock?"},
      {kCardBank, true, "Preset 7 is locked, Overwrite lock?"},
      {kCardBank, false, "Preset nr 7 is not empty, Overwrite?"},
  };
  for (const Case& c : cases) {
    editor.presets().ClearPreset(c.bank, 6);
    ASSERT_TRUE(Store(c.bank, 6, "KEEP", c.lock));
    ui.Clear();
    ui.Answer(MsgResult::No);
    EXPECT_FALSE(flows.StoreItemClicked(c.bank, 6)) << c.question;
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, c.question);
    EXPECT_EQ(ui.boxes[0].buttons, MsgButtons::YesNo);
    // The form shows the stored name without its padding.
    ui.Answer(MsgResult::Yes);
    auto form = flows.StoreItemClicked(c.bank, 6);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->name, "KEEP");
    EXPECT_FALSE(form->lock);
  }
}

TEST_F(PresetFlowsTest, ABlankNameIsRefusedAndTheDialogStays) {
  auto form = flows.StoreItemClicked(kInternalBank, 20);
  ASSERT_TRUE(form);
  form->name = "      ";
  bool closed = false;
  EXPECT_FALSE(flows.StoreOk(*form, [&] { closed = true; }));
  EXPECT_FALSE(closed);
  EXPECT_EQ(form->name, "");
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, "Please enter a Preset Name !");
  EXPECT_FALSE(Item(kInternalBank, 20).checked);
}

TEST_F(PresetFlowsTest, ClearingEmptiesTheSlotAndKeepsTheCurrentPreset) {
  ASSERT_TRUE(Store(kCardBank, 9, "TOP", true));
  ASSERT_TRUE(Store(kInternalBank, 2, "MAIN"));
  auto form = flows.StoreItemClicked(kCardBank, 9);  // answered with the first button: Yes
  ASSERT_TRUE(form);
  ports.writes.clear();
  bool closed = false;
  flows.ClearPreset(*form, [&] { closed = true; });
  EXPECT_TRUE(closed);
  EXPECT_EQ(Item(kCardBank, 9).caption, "10");
  EXPECT_FALSE(Item(kCardBank, 9).checked);
  EXPECT_FALSE(Item(kCardBank, 9).locked);
  EXPECT_EQ(editor.presets().CurrentPreset.number, 2);
  EXPECT_EQ(editor.presets().CurrentPreset.bank, kInternalBank);
  EXPECT_TRUE(ports.writes.empty());  // stand-alone: nothing sent
}

TEST_F(PresetFlowsTest, LinkedStoreSendsTheInternalBankThenTheCurrentSetButNotTheCard) {
  editor.SetRemoteMode(0x80);
  auto form = flows.StoreItemClicked(kInternalBank, 4);
  ASSERT_TRUE(form);
  EXPECT_TRUE(form->syncAlsoEnabled);
  EXPECT_TRUE(form->syncAlso);
  form->name = "LIVE";
  ASSERT_TRUE(flows.StoreOk(*form, nullptr));
  EXPECT_TRUE(ui.boxes.empty());  // no overwrite warning: not from the button
  Pump(200);
  EXPECT_EQ(unit.received.count(kSetInternal), 1u);
  EXPECT_EQ(unit.received.count(kSetCurrent), 0u);
  Pump(5000);
  EXPECT_EQ(unit.received.count(kSetCurrent), 1u);
  EXPECT_EQ(unit.received.count(kSetCard), 0u);
  EXPECT_EQ(unit.received[kSetInternal], PackOf(editor, 0, kMediumSerial));
  EXPECT_FALSE(editor.Busy());

  // Unticked, the next store sends nothing, and the tick is kept for the next use.
  unit.received.clear();
  ui.Answer(MsgResult::Yes);
  form = flows.StoreItemClicked(kInternalBank, 4);
  ASSERT_TRUE(form);
  form->syncAlso = false;
  ASSERT_TRUE(flows.StoreOk(*form, nullptr));
  Pump(6000);
  EXPECT_TRUE(unit.received.empty());
  EXPECT_FALSE(flows.StoreItemClicked(kInternalBank, 30)->syncAlso);
}

TEST_F(PresetFlowsTest, RecallRefusesEmptyAndLockedAndAsksAfterAnEdit) {
  flows.RecallItemClicked(kCardBank, 40);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, "Empty Preset! Nothing to Recall");

  ASSERT_TRUE(Store(kInternalBank, 4, "A"));
  Edit(7, 2, 77);
  ASSERT_TRUE(Store(kCardBank, 0, "B"));
  // Right after a store nothing is asked.
  ui.Clear();
  flows.RecallItemClicked(kInternalBank, 4);
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_NE(editor.model().Ctrl(7, 2).value, 77);

  // After an edit: asked, No keeps the edit, Yes recalls.
  Edit(7, 2, 10);
  ui.Answer(MsgResult::No);
  flows.RecallItemClicked(kCardBank, 0);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text,
            "Recall Card Preset : 1 : B       \nwithout storing current preset ?");
  EXPECT_EQ(editor.model().Ctrl(7, 2).value, 10);
  ui.Answer(MsgResult::Yes);
  flows.RecallItemClicked(kCardBank, 0);
  EXPECT_EQ(editor.model().Ctrl(7, 2).value, 77);
  EXPECT_EQ(editor.presets().CurrentPreset.bank, kCardBank);

  // A locked unit refuses with the error popup.
  ui.Clear();
  editor.SetLockState(1);
  flows.RecallItemClicked(kInternalBank, 4);
  EXPECT_TRUE(ui.popupVisible);
  EXPECT_EQ(editor.model().Ctrl(7, 2).value, 77);
}

}  // namespace
}  // namespace korvan::test
