// Reading and writing files: only regular files are read or replaced, and the backup folder's
// pruning keeps the newest copies by the time they were written.

#include "core/safe_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "core/ini_settings.h"
#include "support/temp_dir.h"
#include "transfer/backup_store.h"

namespace korvan::test {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

TEST(SafeFileTest, OnlyARegularFileIsReadOrReplaced) {
  TempDir dir;
  const std::string d = dir.path();
  ASSERT_EQ(::mkfifo((d + "/fifo").c_str(), 0600), 0);
  fs::create_symlink(d + "/fifo", d + "/fifo-link.xpc");
  fs::create_symlink("/dev/null", d + "/null-link.kvn");
  fs::create_directory(d + "/folder.kvn");
  const Bytes bytes{1, 2, 3};
  std::string error;
  for (const char* name : {"/fifo", "/fifo-link.xpc", "/null-link.kvn", "/folder.kvn"}) {
    EXPECT_EQ(SaveFileAtomically(d + name, bytes, error), FileFault::NotRegular) << name;
    EXPECT_NE(error.find("not a file"), std::string::npos) << error;
    Bytes got;
    // A FIFO without a writer must not block the read either.
    EXPECT_EQ(ReadRegularFile(d + name, got, error), FileFault::NotRegular) << name;
  }
  // The settings file is saved the same way (and a FIFO in its place is not waited on).
  IniSettings settings(d + "/fifo-link.xpc");
  settings.WriteInt("Remote", "InSync", 1);
  EXPECT_FALSE(settings.Flush());
  EXPECT_TRUE(fs::is_fifo(d + "/fifo"));
  EXPECT_TRUE(fs::is_symlink(d + "/fifo-link.xpc"));
  EXPECT_TRUE(fs::is_symlink(d + "/null-link.kvn"));
  EXPECT_TRUE(fs::is_character_file("/dev/null"));

  // A regular file through a link is replaced where it lies; the link stays.
  std::ofstream(d + "/real.xpc") << "old";
  fs::create_symlink(d + "/real.xpc", d + "/link.xpc");
  EXPECT_EQ(SaveFileAtomically(d + "/link.xpc", bytes, error), FileFault::None) << error;
  Bytes got;
  EXPECT_EQ(ReadRegularFile(d + "/real.xpc", got, error), FileFault::None);
  EXPECT_EQ(got, bytes);
  EXPECT_TRUE(fs::is_symlink(d + "/link.xpc"));
  EXPECT_EQ(ReadRegularFile(d + "/missing.xpc", got, error), FileFault::Missing);
}

TEST(BackupStoreTest, PruningGoesByWriteTimeAndNeverTakesTheNewCopy) {
  TempDir dir;
  const std::string folder = dir.path() + "/backups";
  fs::create_directory(folder);
  // Copies whose names sort after today's stamp, written long ago, oldest first.
  const auto longAgo = fs::file_time_type::clock::now() - std::chrono::hours(24 * 365);
  for (int i = 0; i < BackupStore::kLimit + 5; ++i) {
    const std::string name = folder + "/unit1-current-2999123" + std::to_string(i / 10) + "-" +
                             std::to_string(100000 + i) + "-000.xpc";
    std::ofstream(name) << i;
    fs::last_write_time(name, longAgo + std::chrono::minutes(i));
  }
  std::ofstream(folder + "/unit1-internal-29991231-000000-000.kvn") << "other kind";
  BackupStore store(folder);
  std::string error;
  const Bytes bytes{9, 9};
  const std::string path = store.Keep("unit1-current", 1, bytes, error);
  ASSERT_FALSE(path.empty()) << error;
  EXPECT_TRUE(fs::exists(path));
  size_t current = 0;
  for (const auto& e : fs::directory_iterator(folder)) {
    const std::string name = e.path().filename().string();
    if (name.rfind("unit1-current-", 0) != 0) continue;
    ++current;
    // The six oldest (0..5) are gone.
    if (name.rfind("unit1-current-2999123", 0) == 0) {
      EXPECT_GE(std::stoi(name.substr(23, 6)), 100006) << name;
    }
  }
  EXPECT_EQ(current, static_cast<size_t>(BackupStore::kLimit));
  EXPECT_TRUE(fs::exists(folder + "/unit1-internal-29991231-000000-000.kvn"));

  // A folder that is not one is refused before anything is written.
  BackupStore plain(folder + "/unit1-internal-29991231-000000-000.kvn");
  EXPECT_FALSE(plain.CheckFolder(error));
  EXPECT_EQ(plain.Keep("unit1-current", 1, bytes, error), "");
}

}  // namespace
}  // namespace korvan::test
