/*
 * Tests the file layer: how a name's extension picks its kind, round trips of sets and banks
 * through the File commands, the error box each failure shows, logging of errors, keeping an old
 * file when a save fails, the extensions a save adds or refuses, and loading a file given by name.
 * Each test pushes the names the file dialog will return onto ui.fileNames before running a
 * command, so the pushes must come in the order the command asks for them. The fixture's helpers
 * read a file whole, write raw contents, and count folder entries to prove no extra file was left
 * behind.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "model/control_ids.h"
#include "support/editor_fixture.h"
#include "transfer/file_kind.h"
#include "transfer/filer.h"

namespace korvan::test {
namespace {

class FilerTest : public EditorTest {
 protected:
  std::vector<uint8_t> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  // Counts every entry in the folder, folders included, so a leftover temporary file of any name
  // changes the count.
  size_t FilesIn(const std::string& dir) {
    size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir)) ++n;
    return n;
  }
};

// The cases show that only the last extension decides, in any letter case: "a.xpc.bak" has no
// kind, "dir.kvn/x.xpc" is read as a set despite its folder, and "x.kvnx" matches nothing because
// the whole extension must match.
TEST(FileKindTest, KindComesFromTheFirstMatchingExtension) {
  struct Case {
    const char* name;
    int kind;
  } cases[] = {{"bank.kvn", 0},   {"SET.XPC", 1},      {"a.B.xpc", 1},       {"fw.Bin", 2},
               {"a.xpc.bak", -1}, {"noextension", -1}, {"dir.kvn/x.xpc", 1}, {"x.kvnx", -1}};
  for (const Case& c : cases) EXPECT_EQ(FileKindOf(c.name), c.kind) << c.name;
}

TEST_F(FilerTest, SavedSetLoadsBackUnderAPathOfAnyLength) {
  std::string dir = Dir();
  while (dir.size() < 400) dir += "/a-rather-long-folder-name";
  std::filesystem::create_directories(dir);
  const std::string path = dir + "/show.xpc";
  ChangeMode(3);
  Edit(Out(4), mc::LimitOn, 1);
  presets().InputNames[0] = MakeNameField("VOCALS  ");
  ui.fileNames.push_back(path);
  ASSERT_TRUE(editor.files().SaveSetAs());
  // Saving leaves EditedFlag set; only storing a preset would clear it.
  EXPECT_TRUE(model().EditedFlag);  // saving is not storing

  // Mode and name are changed before the load so that the checks below can only pass if the load
  // restored them.
  ChangeMode(1);
  presets().InputNames[0] = MakeNameField("X");
  ui.fileNames.push_back(path);
  ASSERT_TRUE(editor.files().LoadSet());
  EXPECT_EQ(model().OutputConfiguration, 3);
  EXPECT_EQ(V(Out(4), mc::LimitOn), 1);
  EXPECT_EQ(NameText(presets().InputNames[0]), "VOCALS  ");
  EXPECT_FALSE(model().EditedFlag);
  // The load clears EditedFlag but sets LoadedEditedFlag, because the set was saved while it still
  // had unstored edits.
  EXPECT_TRUE(model().LoadedEditedFlag);  // the set was saved with unstored edits
  EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(FilerTest, BanksGoToTheBankOfTheCommand) {
  ui.fileNames.push_back(Path("factory.kvn"));
  ASSERT_TRUE(editor.files().SaveInternalPresets());
  // The second round runs the same commands again, which checks that a command's Filer still works
  // after it has been used once.
  for (int round = 0; round < 2; ++round) {  // the command's Filer is used again
    ui.fileNames.push_back(Path("factory.kvn"));
    ASSERT_TRUE(editor.files().LoadCardPresets());
    EXPECT_EQ(presets().At(kCardBank, 23).image, presets().At(kInternalBank, 23).image);
    // The internal bank is cleared first, so slot 40 can only be filled again by the load.
    for (int i = 0; i < kPresetsPerBank; ++i) presets().ClearPreset(kInternalBank, i);
    ui.fileNames.push_back(Path("factory.kvn"));
    ASSERT_TRUE(editor.files().LoadInternalPresets());
    EXPECT_EQ(presets().At(kInternalBank, 40).empty, 0);
  }
}

// An empty name stands for a cancelled dialog, and a .kvn name offered to LoadSet is the wrong
// kind; neither may show a box, and bank.kvn must stay the only file in the folder.
TEST_F(FilerTest, CancelledOrMismatchedChoicesLoadAndShowNothing) {
  ui.fileNames.push_back("");
  EXPECT_FALSE(editor.files().LoadSet());
  WriteFile(Path("bank.kvn"), "XSNP");
  ui.fileNames.push_back(Path("bank.kvn"));
  EXPECT_FALSE(editor.files().LoadSet());
  ui.fileNames.push_back("");
  EXPECT_FALSE(editor.files().SaveSetAs());
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_EQ(FilesIn(Dir()), 1u);
}

TEST_F(FilerTest, FailuresShowTheFileErrorDialogWithTheirText) {
  WriteFile(Path("bad.xpc"), std::string(100, 'x'));
  struct Case {
    std::function<bool()> command;
    std::string name;
    std::string message;
  } cases[] = {
      {[&] { return editor.files().LoadSet(); }, Path("missing.xpc"), "No File to Save Backup"},
      {[&] { return editor.files().LoadSet(); }, Path("bad.xpc"), "File has Illegal data"},
      {[&] { return editor.files().SaveSetAs(); }, Path("no/such/folder.xpc"),
       "Disk Write Protected"},
  };
  for (const Case& c : cases) {
    ui.Clear();
    ui.fileNames.push_back(c.name);
    EXPECT_FALSE(c.command());
    ASSERT_EQ(ui.boxes.size(), 1u) << c.name;
    // Every box has the same form: the path, "\nFile error:", six spaces, a blank line, then the
    // message.
    EXPECT_EQ(ui.boxes[0].text, c.name + "\nFile error:      \n\n" + c.message);
    EXPECT_EQ(ui.boxes[0].icon, MsgIcon::Error);
    EXPECT_EQ(ui.boxes[0].buttons, MsgButtons::Abort);
  }
  // A Filer is built directly and given kFilerBadMedium, so this checks that the text includes its
  // medium number 7 without a real file.
  Filer f(editor.chunks(), editor.ui(), editor.texter());
  f.medium = 7;
  f.error = kFilerBadMedium;
  EXPECT_EQ(f.ErrorText(true), "Not 1 On 7 For 3");
}

TEST_F(FilerTest, FileErrorsAreLogged) {
  LinkEnvironment env;
  env.logFolder = Dir();
  // A second editor with its log folder set to the test folder, so that its log file test.txt can
  // be read from there.
  Editor logged(ui, clock, env);
  ui.fileNames.push_back(Path("missing.xpc"));
  EXPECT_FALSE(logged.files().LoadSet());
  const auto log = FileBytes(Path("test.txt"));
  EXPECT_NE(std::string(log.begin(), log.end()).find("File error: No File to Save Backup"),
            std::string::npos);
}

// The new file is written beside the old one and renamed over it only when complete.
TEST_F(FilerTest, FailedSaveKeepsTheOldFile) {
  const std::string path = Path("show.xpc");
  const std::string old(1500, 'o');
  WriteFile(path, old);
  ui.fileNames.push_back(path);

  // A file size limit below the set's size makes the write fail part way.
  struct rlimit saved {};
  // The limit is lowered to 1000 bytes, below the 1646-byte set. SIGXFSZ is ignored so that the
  // oversized write fails with an error instead of ending the test process.
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  small.rlim_cur = 1000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool saved_ok = editor.files().SaveSetAs();
  // Both are restored right after the call and before any ASSERT, because a failed ASSERT returns
  // early and would leave the limit in place for later tests.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);

  EXPECT_FALSE(saved_ok);
  ASSERT_EQ(ui.boxes.size(), 1u);
  // A write cut short by the size limit is reported as "Disk Full".
  EXPECT_EQ(ui.boxes[0].text, path + "\nFile error:      \n\nDisk Full");
  const auto bytes = FileBytes(path);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), old);
  EXPECT_EQ(FilesIn(Dir()), 1u);  // no temporary file left behind

  // Without the limit the same command replaces the file.
  EXPECT_TRUE(editor.files().SaveSet());
  EXPECT_EQ(FileBytes(path).size(), 1646u);
  EXPECT_EQ(FilesIn(Dir()), 1u);
}

// A saved file is named as its kind, so that loading it reads it as what it is.
TEST_F(FilerTest, SavedNamesSayTheKindTheyHold) {
  // Each case pairs the name chosen in the dialog with the name that should be written; a chosen
  // extension of another kind is refused, while no extension or an unknown last one gets ".xpc"
  // added.
  struct Case {
    std::function<bool()> save;
    std::string chosen;
    std::string written;  // "" when nothing may be written
  } cases[] = {
      {[&] { return editor.files().SaveSetAs(); }, "show.kvn", ""},
      {[&] { return editor.files().SaveInternalPresetsAs(); }, "bank.xpc", ""},
      {[&] { return editor.files().SaveCardPresetsAs(); }, "fw.bin", ""},
      {[&] { return editor.files().SaveSetAs(); }, "NOEXT", "NOEXT.xpc"},
      {[&] { return editor.files().SaveSetAs(); }, "set.xpc.bak", "set.xpc.bak.xpc"},
      {[&] { return editor.files().SaveInternalPresetsAs(); }, "Bank.KVN", "Bank.KVN"},
  };
  for (const Case& c : cases) {
    ui.Clear();
    ui.fileNames.push_back(Path(c.chosen));
    EXPECT_EQ(c.save(), !c.written.empty()) << c.chosen;
    // The chosen name may exist only when it is also the name that was written, so a refused save
    // or an added extension leaves no file under the chosen name.
    EXPECT_FALSE(std::filesystem::exists(Path(c.chosen)) && c.written != c.chosen) << c.chosen;
    if (c.written.empty()) {
      ASSERT_EQ(ui.boxes.size(), 1u) << c.chosen;  // a sentence says why
      EXPECT_NE(ui.boxes[0].text.find("nothing was saved"), std::string::npos);
    } else {
      EXPECT_TRUE(ui.boxes.empty()) << c.chosen;
      EXPECT_TRUE(std::filesystem::exists(Path(c.written))) << c.written;
    }
  }
  // An added extension does not replace a file of that name unasked.
  WriteFile(Path("keep.xpc"), "old");
  ui.Clear();
  ui.fileNames.push_back(Path("keep"));
  // Answering No when asked whether to replace keep.xpc stops the save, so the three-byte "old"
  // file remains.
  ui.Answer(MsgResult::No);
  EXPECT_FALSE(editor.files().SaveSetAs());
  EXPECT_EQ(FileBytes(Path("keep.xpc")).size(), 3u);
}

// A file named on the command line is read as its name says; any other name gets the error box.
TEST_F(FilerTest, NamedFilesLoadAsTheirKindOrShowTheErrorBox) {
  ui.fileNames.push_back(Path("show.xpc"));
  ASSERT_TRUE(editor.files().SaveSetAs());
  ui.fileNames.push_back(Path("bank.kvn"));
  ASSERT_TRUE(editor.files().SaveCardPresetsAs());
  // The copies hold valid set contents under names whose kind is not a set, so a failed load below
  // is caused by the name alone.
  std::filesystem::copy_file(Path("show.xpc"), Path("NOEXT"));
  std::filesystem::copy_file(Path("show.xpc"), Path("set.xpc.bak"));
  ui.Clear();
  EXPECT_TRUE(editor.files().LoadNamed(Path("show.xpc")));
  EXPECT_TRUE(editor.files().LoadNamed(Path("bank.kvn")));
  EXPECT_TRUE(ui.boxes.empty());
  // NOEXT and set.xpc.bak are refused even though their contents are a valid set, and missing.xpc
  // because it does not exist; each shows one error box that starts with its path.
  for (const char* name : {"NOEXT", "set.xpc.bak", "missing.xpc"}) {
    ui.Clear();
    EXPECT_FALSE(editor.files().LoadNamed(Path(name))) << name;
    ASSERT_EQ(ui.boxes.size(), 1u) << name;
    EXPECT_EQ(ui.boxes[0].text.rfind(Path(name) + "\nFile error:", 0), 0u) << ui.boxes[0].text;
    EXPECT_EQ(ui.boxes[0].icon, MsgIcon::Error);
  }
}

}  // namespace
}  // namespace korvan::test
