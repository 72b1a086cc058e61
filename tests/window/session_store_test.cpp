// The session kept on disk while the editor runs: when it is written, what comes back after an
// unclean end, and what a cut write or a damaged file leaves.

#include "editor/session_store.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>

#include "core/safe_file.h"
#include "model/control_ids.h"
#include "support/editor_files.h"
#include "support/editor_fixture.h"
#include "transfer/filer.h"

namespace korvan::test {
namespace {

namespace fs = std::filesystem;

// The editor of the fixture writes the session; a second editor starts after it "died".
class SessionTest : public EditorTest {
 protected:
  std::string Folder() { return Dir() + "/session"; }
  // Created on first use, so Die can drop it and a later call builds a new one; the wall clock is
  // pinned so savedAt is known. False selects the writer the manual clock drives; the
  // background-writer test passes true.
  SessionStore& Store() {
    if (!store_) {
      store_ = std::make_unique<SessionStore>(editor, Folder(), false);
      store_->wallClock = [] { return int64_t{1765650000}; };
    }
    return *store_;
  }
  std::vector<uint8_t> FileBytes() { return ReadAll(Folder() + "/session.kvs"); }
  // Lists the folder's entries whose names start with prefix; rfind(prefix, 0) == 0 is a
  // starts-with test.
  std::vector<std::string> FilesNamed(const std::string& prefix) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(Folder()))
      if (e.path().filename().string().rfind(prefix, 0) == 0)
        names.push_back(e.path().filename().string());
    return names;
  }

  // The next start: a fresh editor over the same folder.
  struct NextStart {
    // The next start gets its own UI, manual clock and editor over the same folder, so nothing is
    // shared with the editor that wrote the session.
    FakeUi ui;
    ManualScheduler clock;
    Editor editor{ui, clock};
    SessionStore store;
    explicit NextStart(const std::string& folder) : store(editor, folder, false) {}
  };

  // The editor that writes the session ends without a Quit, as a killed one does.
  void Die() { store_.reset(); }
  // A control's value once the next start restored the session.
  int ValueAfterRestore(int modix, int mcix) {
    // The writing store must be gone first, or the session would still count as held by a running
    // editor.
    Die();
    NextStart next(Folder());
    std::string report;
    // An offer comes back only for a session left without MarkClean; report says why nothing was
    // offered when a file could not be used.
    const auto offer = next.store.FindUnclean(report);
    if (!offer) {
      ADD_FAILURE() << "no session offered " << report;
      return -1;
    }
    next.store.Restore(*offer);
    return next.editor.model().Ctrl(modix, mcix).value;
  }

 private:
  std::unique_ptr<SessionStore> store_;
};

TEST_F(SessionTest, WrittenWithinTwoSecondsOfAChangeAndOnlyThen) {
  // Start arms the two-second check on the manual clock; five seconds with no edit write nothing
  // and leave no file.
  Store().Start();
  clock.Advance(5000);
  EXPECT_EQ(Store().WritesDone(), 0) << "nothing changed";
  EXPECT_FALSE(fs::exists(Store().Path()));

  Edit(Out(2), 2, 120);
  // One edit and two seconds of clock give exactly one write.
  clock.Advance(2000);
  EXPECT_EQ(Store().WritesDone(), 1);
  std::string why;
  const auto file = DecodeSession(FileBytes(), why);
  ASSERT_TRUE(file) << why;
  // A file written while the editor runs is marked not clean, and savedAt is the pinned wall
  // clock.
  EXPECT_FALSE(file->clean);
  EXPECT_EQ(file->savedAt, 1765650000);

  // Ten more seconds with no change write nothing, since the state equals what is on disk.
  clock.Advance(10000);
  EXPECT_EQ(Store().WritesDone(), 1) << "the same state is not written again";

  // A normal Quit leaves the state marked clean, and nothing is offered at the next start.
  Store().MarkClean();
  // After MarkClean a new start offers nothing and reports nothing.
  NextStart next(Folder());
  std::string report;
  EXPECT_FALSE(next.store.FindUnclean(report));
  EXPECT_EQ(report, "");
}

// Edits through any editor's model, for editors other than the fixture's.
void EditOn(Editor& e, int modix, int mcix, int v) {
  e.model().EditValue(e.model().Ctrl(modix, mcix), v);
  e.model().ProcessChanges();
}

// Each case changes one kind of state in a first editor, kills it after one write, and checks that
// the next start restores a byte-for-byte equal capture.
TEST_F(SessionTest, EachKindOfStateComesBackAsItWas) {
  std::vector<uint8_t> partBytes;
  // Maps output number k, counted from 1, to its modix.
  const auto out = [](int k) { return kFirstOutputModix + k - 1; };
  struct Case {
    const char* what;
    std::function<void(Editor&)> change;
    const char* channel;  // of a row the offer must list
  } cases[] = {
      {"set", [&](Editor& e) { EditOn(e, out(3), 2, 100); }, nullptr},
      {"setup value", [&](Editor& e) { EditOn(e, kSetupModix, mc::DelayUnit, 1); }, nullptr},
      {"internal bank",
       [&](Editor& e) {
         EditOn(e, out(1), 2, 90);
         // Bank slot 7 is listed in the offer as "Internal 8"; card slot 2 below likewise as "Card
         // 3".
         e.presets().StorePreset(kInternalBank, 7);
       },
       "Internal 8"},
      {"card bank",
       [&](Editor& e) {
         EditOn(e, out(1), 2, 90);
         e.presets().StorePreset(kCardBank, 2);
       },
       "Card 3"},
      {"A/B",
       [&](Editor& e) {
         e.SwitchAB();
         EditOn(e, out(4), 2, 80);
       },
       "A/B"},
      {"file names", [&](Editor& e) { e.files().setSaver().fileName = "/music/show.xpc"; },
       "Files"},
      {"another part",
       [&](Editor&) {
         // partBytes is what the first editor's extra section saves; the other cases leave it
         // empty.
         partBytes = {1, 2, 3};
       },
       "Part"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from an empty folder, so no earlier case's session can be found.
    std::filesystem::remove_all(Folder());
    partBytes.clear();
    std::vector<uint8_t> restored;
    // A section tagged "PART": its saver returns partBytes, its restorer copies into `into`, and
    // its differ lists both byte counts as one row. The first editor passes nullptr, as it never
    // restores.
    const auto part = [&](std::vector<uint8_t>* into) {
      return SessionPart{
          "PART", [&] { return partBytes; },
          [into](std::span<const uint8_t> b) { into->assign(b.begin(), b.end()); },
          [&](std::span<const uint8_t> b) {
            return std::vector<DifferenceRow>{
                {"Part", "bytes", std::to_string(partBytes.size()), std::to_string(b.size())}};
          }};
    };
    FakeUi ui1;
    ManualScheduler clock1;
    Editor first(ui1, clock1);
    auto store = std::make_unique<SessionStore>(first, Folder(), false);
    store->AddPart(part(nullptr));
    store->Start();
    c.change(first);
    clock1.Advance(2000);
    ASSERT_EQ(store->WritesDone(), 1);
    // Captured after the write, while the state still matches the file, as the target for the
    // restore.
    const auto expected = store->Capture();
    store.reset();  // killed

    NextStart next(Folder());
    // The part must be added before FindUnclean so its section is read and compared too.
    next.store.AddPart(part(&restored));
    std::string report;
    const auto offer = next.store.FindUnclean(report);
    ASSERT_TRUE(offer);
    EXPECT_EQ(report, "");
    EXPECT_FALSE(offer->rows.empty());
    if (c.channel) {
      EXPECT_TRUE(std::any_of(offer->rows.begin(), offer->rows.end(),
                              [&](const DifferenceRow& r) { return r.channel == c.channel; }));
    }
    next.store.Restore(*offer);
    // Byte for byte: the set, both banks, A/B, the names and the part.
    EXPECT_EQ(next.store.Capture(), expected);
    EXPECT_EQ(restored, partBytes);
    // Restore uses the offer as it stands and opens no further difference list.
    EXPECT_EQ(next.ui.differenceLists, 0) << "restoring asks nothing more";
  }
}

TEST_F(SessionTest, AWriteCutAtAnyByteLeavesThePreviousSession) {
  Store().Start();
  Edit(Out(1), 2, 110);
  clock.Advance(2000);
  // previous is the file after the first write, holding value 110.
  const std::vector<uint8_t> previous = FileBytes();
  Edit(Out(1), 2, 60);
  presets().StorePreset(kCardBank, 5);
  // The bytes a second write would put down: value 60 and a card bank stored.
  SessionFile next;
  next.sections = Store().Capture();
  const std::vector<uint8_t> bytes = EncodeSession(next);

  // Whatever prefix of the new file reached the disk, it never reads as a session...
  std::string why;
  // Every strict prefix, from the empty one to one byte short, fails to decode; only the whole
  // file reads.
  for (size_t n = 0; n < bytes.size(); ++n)
    ASSERT_FALSE(DecodeSession(std::span(bytes).first(n), why)) << "cut at " << n;
  ASSERT_TRUE(DecodeSession(bytes, why));

  // ...and a real write that fails part-way (the file size limit cuts it) leaves the previous
  // session in place, whole, with nothing else left behind.
  auto* const oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit old{};
  ::getrlimit(RLIMIT_FSIZE, &old);
  for (size_t cut : {size_t{0}, size_t{1}, size_t{19}, size_t{20}, bytes.size() / 3,
                     bytes.size() / 2, bytes.size() - 5, bytes.size() - 1}) {
    rlimit limit = old;
    // The soft limit lets only cut bytes reach the disk, so the write stops there.
    limit.rlim_cur = cut;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::string error;
    const FileFault fault = SaveFileAtomically(Store().Path(), bytes, error);
    ::setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_NE(fault, FileFault::None) << "cut at " << cut;
    EXPECT_EQ(FileBytes(), previous) << "cut at " << cut;
  }
  std::signal(SIGXFSZ, oldHandler);
  // No temporary file named .korvan-save- is left by any of the failed writes.
  EXPECT_EQ(FilesNamed(".korvan-save-").size(), 0u);

  // The restored value is 110 from the first write, not 60 from the cut ones.
  EXPECT_EQ(ValueAfterRestore(Out(1), 2), 110);
}

TEST_F(SessionTest, ADamagedFileIsReportedAndSetAside) {
  Store().Start();
  Edit(Out(2), 2, 100);
  clock.Advance(2000);
  const std::vector<uint8_t> good = FileBytes();
  const std::string path = Store().Path();
  Die();
  SessionFile unreadableSet;
  // Encodes and checks as a session, but its SET section of three bytes cannot be read as a set.
  unreadableSet.sections = {{"SET ", {1, 2, 3}}};
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* why;
  } cases[] = {
      {"one byte changed",
       [&] {
         auto b = good;
         // Flipping one bit of the middle byte keeps the length but breaks the checksum.
         b[b.size() / 2] ^= 0x40;
         return b;
       }(),
       "its checksum does not match"},
      {"cut short", {good.begin(), good.end() - 100}, "it ends early"},
      {"another file", {'h', 'e', 'l', 'l', 'o'}, "it is not a session file"},
      {"a set that does not read", EncodeSession(unreadableSet), "its contents do not read"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    // Each bad file is put in place as the session, then a fresh editor starts over it.
    ASSERT_EQ(SaveFileAtomically(path, c.bytes, error), FileFault::None) << error;
    NextStart next(Folder());
    const ParameterImage before = next.editor.presets().Image();
    std::string report;
    EXPECT_FALSE(next.store.FindUnclean(report));
    // The report gives the reason and the set-aside path, which starts with damaged- in the
    // session folder.
    EXPECT_NE(report.find("could not be read (" + std::string(c.why) + "); it was set aside as " +
                          Folder() + "/damaged-"),
              std::string::npos)
        << report;
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(next.editor.presets().Image(), before) << "the editor starts as usual";
  }
  // Four damaged files remain, one per case, so no case's file replaced another's.
  EXPECT_EQ(FilesNamed("damaged-").size(), 4u);
}

TEST_F(SessionTest, ADiscardedSessionIsKeptAndNotOfferedAgain) {
  Store().Start();
  Edit(Out(2), 2, 100);
  clock.Advance(2000);
  const std::vector<uint8_t> bytes = FileBytes();
  Die();

  NextStart next(Folder());
  std::string report;
  ASSERT_TRUE(next.store.FindUnclean(report));
  // The file is kept under a discarded- name in the same folder with its bytes unchanged, and that
  // path is returned.
  const std::string kept = next.store.Discard();
  EXPECT_EQ(kept.rfind(Folder() + "/discarded-", 0), 0u) << kept;
  EXPECT_EQ(ReadAll(kept), bytes);

  NextStart after(Folder());
  EXPECT_FALSE(after.store.FindUnclean(report));
  EXPECT_EQ(report, "");
}

TEST_F(SessionTest, TheBackgroundWriterWritesTheNewestState) {
  {
    // True selects the background writer; CheckNow asks for a write after each edit, and leaving
    // the block destroys the store without MarkClean.
    SessionStore store(editor, Folder(), true);
    store.Start();
    for (int v : {10, 20, 30}) {
      Edit(Out(5), 2, v);
      store.CheckNow();
    }
  }
  // Of the three queued states the newest, 30, is the one on disk.
  EXPECT_EQ(ValueAfterRestore(Out(5), 2), 30);
}

TEST_F(SessionTest, ASecondRunningEditorLeavesTheSessionAlone) {
  Store().Start();
  Edit(Out(2), 2, 100);
  clock.Advance(2000);
  const std::vector<uint8_t> bytes = FileBytes();

  NextStart second(Folder());
  std::string report;
  // While the first store still runs, a second start offers nothing, and its own edits are never
  // written over the first one's file.
  EXPECT_FALSE(second.store.FindUnclean(report)) << "the first one is still running";
  EXPECT_EQ(report, "");
  second.store.Start();
  EditOn(second.editor, Out(3), 2, 50);
  second.clock.Advance(5000);
  EXPECT_EQ(second.store.WritesDone(), 0);
  EXPECT_EQ(FileBytes(), bytes);
}

TEST_F(SessionTest, UnsavedEditsAreThoseInNoFileAndOnNoUnit) {
  Store().Start();
  EXPECT_FALSE(Store().UnsavedEdits()) << "the set it started with";
  Edit(Out(1), 2, 77);
  EXPECT_TRUE(Store().UnsavedEdits());

  // While this remote mode is set, edits count as held on the unit, so none are unsaved.
  editor.SetRemoteMode(0x80);
  EXPECT_FALSE(Store().UnsavedEdits()) << "the unit holds a linked editor's edits";
  editor.SetRemoteMode(0);

  editor.files().setSaver().fileName = Path("show.xpc");
  ASSERT_TRUE(editor.files().SaveSet());
  EXPECT_FALSE(Store().UnsavedEdits()) << "saved";
  Edit(Out(1), 2, 78);
  EXPECT_TRUE(Store().UnsavedEdits()) << "edited after the save";
  // Going back to the saved value clears it: edits are compared with what the file holds.
  Edit(Out(1), 2, 77);
  EXPECT_FALSE(Store().UnsavedEdits()) << "back to what the file holds";
}

}  // namespace
}  // namespace korvan::test
