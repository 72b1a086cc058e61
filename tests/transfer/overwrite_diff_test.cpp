// "What differs" before a synchronisation, a bank load or a backup restore replaces a data set,
// and comparing on request: the rows shown, go on applies, cancel changes nothing, and nothing
// is shown when nothing differs.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>

#include "editor/backup_list.h"
#include "editor/compare_sources.h"
#include "editor/input_names.h"
#include "model/control_ids.h"
#include "model/control_names.h"
#include "transfer/bank_slots.h"
#include "transfer/transfer_fixture.h"
#include "transfer/transfers.h"

namespace korvan::test {
namespace {

using Bytes = std::vector<uint8_t>;

// Fixture with accessors for the editor's card, internal and current data sets in packed form. It
// also offers a lookup over the difference rows shown and a helper that writes bytes into the test
// directory.
class OverwriteDiffTest : public TransferTest {
 protected:
  ConnectDialog& dlg() { return editor.connect(); }
  Transfers& t() { return editor.transfers(); }
  // The editor's three data sets as files would hold them.
  Bytes Card() { return PackOf(editor, 0, kMediumDisk); }
  Bytes Internal() { return PackOf(editor, 0, kMediumSerial); }
  Bytes Current() { return PackOf(editor, 1, kMediumSerial); }
  // True when any row shown matches both the channel text and the control text exactly.
  bool Listed(const std::string& channel, const std::string& control) const {
    for (const DifferenceRow& r : ui.differences)
      if (r.channel == channel && r.control == control) return true;
    return false;
  }
  // Writes the bytes as a binary file in the test directory and returns the path, which the loader
  // tests hand to the file dialog through ui.fileNames.
  std::string Write(const std::string& name, const Bytes& bytes) {
    const std::string path = dir.path() + "/" + name;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path;
  }
};

// Receiving from the unit shows one difference list per data set. Refusing one ends the whole
// sequence, so the current set that follows is never requested.
TEST_F(OverwriteDiffTest, KorvanToPcShowsEachDataSetAndCancelEndsTheSequence) {
  const Bytes internal = Internal(), current = Current();
  ui.differenceAnswers = {true, false};  // the card goes on, the internal presets are kept
  dlg().SynchronizeClick(true);
  Pump(3000);
  // The accepted card set now equals the unit's card.
  EXPECT_EQ(Card(), *unit.card);
  EXPECT_EQ(Internal(), internal);
  EXPECT_EQ(Current(), current);  // not even asked for
  EXPECT_EQ(ui.differenceLists, 2);
  EXPECT_TRUE(ui.Saw("differences: Korvan -> PC: Card Presets"));
  EXPECT_EQ(ui.differencesTitle, "Korvan -> PC: Internal Presets");
  ASSERT_EQ(ui.differences.size(), 1u);
  EXPECT_TRUE(ui.differences[0].preset);
  // The only internal difference is the preset listed as Internal 6, summarised as a count of
  // parameters.
  EXPECT_EQ(ui.differences[0].channel, "Internal 6");
  EXPECT_NE(ui.differences[0].control.find(" parameters"), std::string::npos);
  EXPECT_FALSE(editor.Busy());
  EXPECT_FALSE(t().sequenceRunning);

  // Again, going on: the card is equal now and shows nothing; the rest is replaced.
  ui.differenceLists = 0;
  dlg().SynchronizeClick(true);
  Pump(3000);
  // Two lists appear, internal presets and current set, because the card now matches and shows
  // none.
  EXPECT_EQ(ui.differenceLists, 2);
  EXPECT_EQ(ui.differencesTitle, "Korvan -> PC: Current Set");
  EXPECT_TRUE(Listed("Output 3", ControlName(7, 2)));
  EXPECT_EQ(Internal(), unit.internal);
  // The editor's current set was replaced by the unit's, which carries this control value.
  EXPECT_EQ(editor.model().Ctrl(7, 2).value, 120);
}

// Sending to the unit first reads what the unit holds and shows one list of everything it would
// lose. Nothing is sent until the user goes on.
TEST_F(OverwriteDiffTest, PcToKorvanReadsTheUnitFirstAndSendsOnlyAfterGoOn) {
  editor.model().EditValue(editor.model().Ctrl(8, 2), 77);
  // Processing the change makes the edit part of the editor's current set before the
  // synchronisation.
  editor.model().ProcessChanges();
  dlg().view.toUnit = true;
  // One refusal answers the single combined list.
  ui.differenceAnswers = {false};
  dlg().SynchronizeClick(true);  // "KVN-presets will be overwritten!": OK
  Pump(3000);
  ASSERT_EQ(ui.differenceLists, 1);
  EXPECT_EQ(ui.differencesTitle, "PC -> Korvan");
  // One list of what the unit loses: its card preset, its internal preset, two parameters.
  EXPECT_TRUE(Listed("Card 4", "empty"));
  EXPECT_EQ(std::count_if(ui.differences.begin(), ui.differences.end(),
                          [](const DifferenceRow& r) { return r.channel == "Internal 6"; }),
            1);
  EXPECT_TRUE(Listed("Output 3", ControlName(7, 2)));
  EXPECT_TRUE(Listed("Output 4", ControlName(8, 2)));
  EXPECT_TRUE(unit.received.empty());
  EXPECT_TRUE(Logged("Nothing was sent."));
  EXPECT_FALSE(editor.Busy());

  // The second run goes on and sends all three data sets. The long pump leaves room for the bank
  // transfers.
  dlg().SynchronizeClick(true);
  Pump(20000);
  EXPECT_EQ(unit.received.at(kSetCard), Card());
  EXPECT_EQ(unit.received.at(kSetInternal), Internal());
  EXPECT_EQ(unit.received.at(kSetCurrent), Current());
  EXPECT_FALSE(editor.Busy());

  // A unit that does not answer the read gets nothing: no list, no send.
  unit.received.clear();
  ui.differenceLists = 0;
  unit.stopAfterBlock = 0;
  // Only the current set stays chosen for this run.
  dlg().view.cardPresets = dlg().view.internalPresets = false;
  dlg().SynchronizeClick(true);
  // Waiting past the upload timeout lets the dialog report the silent unit.
  Pump(ConnectDialog::kUploadTimeoutMs + 1000);
  EXPECT_EQ(ui.boxes.back().text, "No response from UNIT !!\nCheck connection.");
  EXPECT_EQ(ui.differenceLists, 0);
  EXPECT_TRUE(unit.received.empty());
}

// When the unit already holds the editor's data, neither direction shows a list, and sending the
// current set still happens.
TEST_F(OverwriteDiffTest, NothingIsShownWhenTheUnitHoldsWhatTheEditorHolds) {
  unit.card = Card();
  unit.internal = Internal();
  unit.current = Current();
  dlg().SynchronizeClick(true);
  Pump(3000);
  dlg().view.toUnit = true;
  dlg().SynchronizeClick(true);
  Pump(20000);
  EXPECT_EQ(ui.differenceLists, 0);
  EXPECT_EQ(unit.received.at(kSetCurrent), Current());
  EXPECT_FALSE(editor.Busy());
}

// Each load of a bank file or a backup: cancel keeps the editor's data set, go on replaces it,
// and loading the same again asks nothing.
TEST_F(OverwriteDiffTest, BankLoadsAndBackupRestoresAskFirst) {
  // The bank files and backups are written from the unit's data, so each load would replace the
  // editor's set with the unit's.
  const std::string internalFile = Write("bank.kvn", unit.internal);
  const std::string cardFile = Write("card.kvn", *unit.card);
  // Builds a backup entry from its file name, then points the entry at a freshly written file.
  auto backup = [&](const std::string& name, const Bytes& bytes) {
    BackupEntry e = *ParseBackupName(name);
    e.path = Write(name, bytes);
    return e;
  };
  const BackupEntry setBackup = backup("unit1-current-20260101-120000-000.xpc", unit.current);
  const BackupEntry cardBackup = backup("unit1-card-20260101-120000-000.kvn", *unit.card);
  // Each case pairs a loader with a reader of the data set it replaces and the bytes that set
  // should hold after going on.
  struct Case {
    const char* title;
    std::function<bool()> load;
    std::function<Bytes()> state;
    Bytes want;
  };
  const Case cases[] = {
      {"Load Internal Presets",
       [&] {
         ui.fileNames = {internalFile};
         return editor.files().LoadInternalPresets();
       },
       [&] { return Internal(); }, unit.internal},
      {"Load Card Presets",
       [&] {
         ui.fileNames = {cardFile};
         return editor.files().LoadCardPresets();
       },
       [&] { return Card(); }, *unit.card},
      {"Load the backup of Unit 1 from 2026-01-01 12:00:00 (nothing is sent to the Korvan)",
       [&] { return LoadBackup(editor, setBackup); }, [&] { return Current(); }, unit.current},
  };
  // For each case, cancel returns false and changes nothing, and going on returns true and
  // installs want. A third load of the same data also returns true but shows no list, so the count
  // stays at 2.
  for (const Case& c : cases) {
    const Bytes before = c.state();
    ui.differenceLists = 0;
    ui.differenceAnswers = {false};
    EXPECT_FALSE(c.load()) << c.title;
    EXPECT_EQ(c.state(), before) << c.title;
    EXPECT_EQ(ui.differencesTitle, c.title);
    ui.differenceAnswers = {true};
    EXPECT_TRUE(c.load()) << c.title;
    EXPECT_EQ(c.state(), c.want) << c.title;
    EXPECT_TRUE(c.load()) << c.title;
    EXPECT_EQ(ui.differenceLists, 2) << c.title;
  }
  // The card's backup goes back into the card bank, compared with it.
  EXPECT_TRUE(LoadBackup(editor, cardBackup));
  // The count is still two from the last case: the card bank already holds these bytes from the
  // card file load, so no list appears.
  EXPECT_EQ(ui.differenceLists, 2);
}

// A set file carries setup values beside its image: they are listed with it, and a cancelled
// load takes none of them.
TEST_F(OverwriteDiffTest, LoadSetListsItsSetupValuesAndCancelTakesNoneOfThem) {
  Model& theirs = other.model();
  // A setup value is changed in the other editor before its set is written to disk, so the file
  // carries a setup difference beside its image.
  theirs.EditValue(theirs.Setup(mc::DelayUnit), 1);
  theirs.ProcessChanges();
  const std::string file = Write("set.xpc", PackOf(other, 1, kMediumDisk));
  const Bytes before = Current();
  ui.fileNames = {file};
  ui.differenceAnswers = {false};
  EXPECT_FALSE(editor.files().LoadSet());
  EXPECT_EQ(ui.differencesTitle, "Load Set");
  // An image control and the setup value appear in the same list.
  EXPECT_TRUE(Listed("Output 3", "gain"));
  EXPECT_TRUE(Listed("Setup", "Temperature Unit"));
  // After the cancel, the setup value and the current set are both unchanged.
  EXPECT_EQ(editor.model().SetupValue(mc::DelayUnit), 0);
  EXPECT_EQ(Current(), before);

  ui.fileNames = {file};
  ui.differenceAnswers = {true};
  EXPECT_TRUE(editor.files().LoadSet());
  EXPECT_EQ(editor.model().SetupValue(mc::DelayUnit), 1);
  // After going on, the editor's current set packs exactly as the other editor's does.
  EXPECT_EQ(Current(), PackOf(other, 1, kMediumSerial));
}

// Comparing on request with a stored preset, a set file or a kept copy reports rows and titles. It
// leaves the data sets, the undo count and the count of difference lists untouched.
TEST_F(OverwriteDiffTest, CompareWithChangesNothing) {
  editor.presets().StorePreset(kInternalBank, 9);
  editor.model().EditValue(editor.model().Ctrl(7, 2), 100);
  editor.model().ProcessChanges();
  editor.SetBackupFolder(dir.path() + "/backups");
  // The copy is kept after the store, so it matches the internal bank the comparison will look at.
  editor.KeepEditorCopy(kSetInternal);
  const std::string setFile = Write("set.xpc", unit.current);
  const Bytes internal = Internal(), current = Current();
  // The history is settled before counting, so the undo count taken next is the one the end of the
  // test must still see.
  editor.history().Settle();
  const size_t steps = editor.history().UndoCount();

  const std::vector<CompareSource> sources = CompareSources(editor);
  ASSERT_FALSE(sources.empty());
  // The last source offered is the kept copy, which the third case uses.
  EXPECT_EQ(sources.back().kind, CompareSource::Kind::Backup);
  // Preset 9 of the internal bank is titled "Internal 10" because slots are numbered from one.
  CompareSource preset;
  preset.bank = kInternalBank;
  preset.number = 9;
  struct Case {
    CompareSource source;
    const char* title;
    size_t rows;
  };
  const Case cases[] = {
      {preset, "Compare with Internal 10", 1},
      {CompareFile(setFile), nullptr, 1},
      // The editor's own bank, kept before the edit: nothing differs.
      {sources.back(), nullptr, 0},
  };
  for (const Case& c : cases) {
    const Comparison got = CompareWith(editor, c.source);
    EXPECT_EQ(got.error, "") << c.source.caption;
    if (c.title) {
      EXPECT_EQ(got.title, c.title);
    }
    EXPECT_EQ(got.rows.size(), c.rows) << c.source.caption;
  }
  // A two-byte file is not a set, so comparing with it reports an error instead of rows.
  EXPECT_NE(CompareWith(editor, CompareFile(Write("x.bin", {1, 2}))).error, "");
  EXPECT_EQ(Internal(), internal);
  EXPECT_EQ(Current(), current);
  EXPECT_EQ(editor.history().UndoCount(), steps);
  EXPECT_EQ(ui.differenceLists, 0);
}

// A name is no control: its undo reaches a linked unit with the whole set.
TEST_F(OverwriteDiffTest, AnInputNameEditIsAStepAndItsUndoReachesTheUnit) {
  editor.SetRemoteMode(0x80);
  const std::string before = NameText(editor.presets().InputNames[0]);
  // The committed name comes back upper-cased.
  EXPECT_EQ(CommitInputNameEdit(editor, 0, "kick").name, "KICK");
  // Pumping lets the change reach the linked unit as a whole current set.
  Pump(3000);
  EXPECT_EQ(NameText(editor.presets().InputNames[0]), "KICK");
  EXPECT_EQ(unit.received.at(kSetCurrent), Current());
  EXPECT_EQ(editor.UndoCaption(), "Undo Input A name");
  unit.received.clear();
  // Undo restores the old name, and the following pump sends the whole set again.
  ASSERT_TRUE(editor.Undo());
  Pump(3000);
  EXPECT_EQ(NameText(editor.presets().InputNames[0]), before);
  EXPECT_EQ(unit.received.at(kSetCurrent), Current());
}

// BankDifferences gives one row per differing slot, named by bank and one-based number, with a
// summary of the change. Equal slots and slots empty on both sides give no row.
TEST(BankDifferencesTest, OneRowPerDifferingPreset) {
  SilentUi ui;
  ManualScheduler clock;
  Editor editor(ui, clock);
  const ImageLayout& layout = editor.history().Layout();
  const ParameterImage image = editor.presets().Image();
  ParameterImage other = image;
  // Two parameter words are changed, so the summary counts 2 parameters.
  other[layout.WordOf(7, 2)] += 10;
  other[layout.WordOf(8, 2)] += 10;
  // In these cases the second field is the name and the third is the lock: changing only one of
  // them gives the name row or the lock row.
  const PresetSlot plain{true, "BASS", 0, image};
  struct Case {
    PresetSlot now, then;
    const char* what;  // nullptr: no row
  };
  const Case cases[] = {
      {plain, plain, nullptr},
      {PresetSlot{}, PresetSlot{}, nullptr},
      {PresetSlot{}, plain, "new"},
      {plain, PresetSlot{}, "empty"},
      {plain, PresetSlot{true, "KICK", 0, other}, "2 parameters, name"},
      {plain, PresetSlot{true, "BASS", 1, image}, "lock"},
  };
  for (const Case& c : cases) {
    // Every other slot is default on both sides, so only slot 4 can give a row, listed as "Card
    // 5".
    std::vector<PresetSlot> now(kPresetsPerBank), then(kPresetsPerBank);
    now[4] = c.now;
    then[4] = c.then;
    const std::vector<DifferenceRow> rows =
        BankDifferences("Card", now, then, layout, TextContext{});
    if (!c.what) {
      EXPECT_TRUE(rows.empty());
      continue;
    }
    ASSERT_EQ(rows.size(), 1u) << c.what;
    EXPECT_EQ(rows[0].channel, "Card 5");
    EXPECT_EQ(rows[0].control, c.what);
  }
}

}  // namespace
}  // namespace korvan::test
