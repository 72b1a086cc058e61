// The backup folder's list and loading a backup into the editor.

#include "editor/backup_list.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/editor_files.h"
#include "support/editor_fixture.h"
#include "transfer/filer.h"
#include "transfer/transfers.h"

namespace korvan::test {
namespace {

TEST(BackupNames, AreReadOrLeftOut) {
  struct Case {
    const char* name;
    const char* source;  // nullptr: not a backup
    int code;
    const char* time;
  } cases[] = {
      {"unit3-internal-20261212-213005-123.kvn", "Unit 3", kSetInternal, "2026-12-12 21:30:05"},
      {"unit12-card-20260101-000000-000-2.kvn", "Unit 12", kSetCard, "2026-01-01 00:00:00"},
      {"editor-current-20261212-090807-999.xpc", "Editor", kSetCurrent, "2026-12-12 09:08:07"},
      {"editor-current-20261212-090807-999.kvn", nullptr, 0, ""},  // a set is an .xpc
      {"unitX-card-20261212-090807-999.kvn", nullptr, 0, ""},
      {"unit1-card-2026121-090807-999.kvn", nullptr, 0, ""},
      {"notes.txt", nullptr, 0, ""},
  };
  for (const Case& c : cases) {
    const auto e = ParseBackupName(c.name);
    ASSERT_EQ(e.has_value(), c.source != nullptr) << c.name;
    if (!e) continue;
    EXPECT_EQ(e->source, c.source) << c.name;
    EXPECT_EQ(e->code, c.code) << c.name;
    EXPECT_EQ(e->time, c.time) << c.name;
  }
}

class BackupListTest : public EditorTest {};

TEST_F(BackupListTest, ListsNewestFirstAndLoadsWithoutSending) {
  for (const char* name : {"unit1-internal-20261212-100000-000.kvn",
                           "unit1-current-20261212-120000-000.xpc", "readme.txt",
                           "editor-card-20261212-110000-000.kvn"})
    std::ofstream(Path(name)) << "x";
  const auto list = ListBackups(Dir());
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].dataSet, "Current Set");
  EXPECT_EQ(list[1].source, "Editor");
  EXPECT_EQ(list[2].dataSet, "Internal Presets");
  EXPECT_TRUE(ListBackups(Dir() + "/missing").empty());

  // The editor's own copies, kept before they are overwritten, come back as they were.
  std::filesystem::remove_all(Dir());
  editor.SetBackupFolder(Dir());
  Edit(7, 2, 120);
  presets().StorePreset(kCardBank, 3);
  const auto set = PackOf(editor, 1, kMediumSerial), card = PackOf(editor, 0, kMediumDisk);
  editor.KeepEditorCopy(kSetCurrent);
  editor.KeepEditorCopy(kSetCard);
  Edit(7, 2, 10);
  presets().ClearPreset(kCardBank, 3);

  editor.SetRemoteMode(0x80);
  for (const BackupEntry& e : ListBackups(Dir())) EXPECT_TRUE(LoadBackup(editor, e)) << e.path;
  EXPECT_EQ(V(7, 2), 120);
  EXPECT_EQ(PackOf(editor, 1, kMediumSerial), set);
  EXPECT_EQ(PackOf(editor, 0, kMediumDisk), card);
  EXPECT_EQ(editor.SyncToPcRequests(), 0);  // nothing went to the unit

  // A copy that cannot be read shows the error dialog and changes nothing.
  BackupEntry gone = ListBackups(Dir()).front();
  std::filesystem::remove(gone.path);
  EXPECT_FALSE(LoadBackup(editor, gone));
  ASSERT_FALSE(ui.boxes.empty());
  EXPECT_EQ(V(7, 2), 120);
}

}  // namespace
}  // namespace korvan::test
