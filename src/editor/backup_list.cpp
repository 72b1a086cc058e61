/*
 * Turns backup file names into entries, lists a folder's backups newest first, and loads one into
 * the editor through a Filer without sending anything. ParseBackupName alone decides what counts
 * as a backup, since ListBackups keeps only the names it accepts. LoadBackup takes the file type
 * and the medium the data is unpacked into from the entry's code.
 */
#include "editor/backup_list.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "editor/data_set_diff.h"
#include "editor/editor.h"
#include "transfer/file_kind.h"
#include "transfer/filer.h"
#include "transfer/transfers.h"

namespace korvan {
namespace fs = std::filesystem;
namespace {

// True when the count characters starting at from are all decimal digits, and false when they
// would run past the end. A count of 0 gives true.
bool Digits(const std::string& s, size_t from, size_t count) {
  if (from + count > s.size()) return false;
  return std::all_of(s.begin() + from, s.begin() + from + count,
                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

}  // namespace

std::optional<BackupEntry> ParseBackupName(const std::string& fileName) {
  // The last dot splits off the extension, and a name with no dot is no backup.
  const size_t dot = fileName.rfind('.');
  if (dot == std::string::npos) return std::nullopt;
  const std::string ext = fileName.substr(dot + 1);
  const std::string stem = fileName.substr(0, dot);

  BackupEntry e;
  const struct {
    const char* name;
    int code;
    const char* text;
    const char* ext;
  } kSets[] = {{"-card-", kSetCard, "Card Presets", "kvn"},
               {"-internal-", kSetInternal, "Internal Presets", "kvn"},
               {"-current-", kSetCurrent, "Current Set", "xpc"}};
  size_t stampAt = std::string::npos;
  std::string who;
  for (const auto& s : kSets) {
    const size_t at = stem.find(s.name);
    // A marker found with the wrong extension is skipped. So a "-card-" name ending in "xpc"
    // matches no set and gives no entry.
    if (at == std::string::npos || ext != s.ext) continue;
    e.code = s.code;
    e.dataSet = s.text;
    who = stem.substr(0, at);
    stampAt = at + std::string(s.name).size();
    break;
  }
  if (stampAt == std::string::npos) return std::nullopt;
  // The text before the marker must be "editor" or "unit" followed by at least one digit. "unit3"
  // gives "Unit 3", while "unit" or "unitA" gives nothing.
  if (who == "editor") {
    e.source = "Editor";
  } else if (who.rfind("unit", 0) == 0 && who.size() > 4 && Digits(who, 4, who.size() - 4)) {
    e.source = "Unit " + who.substr(4);
  } else {
    return std::nullopt;
  }
  // YYYYMMDD-HHMMSS-mmm, perhaps followed by "-n" for a second copy in the same millisecond.
  const std::string stamp = stem.substr(stampAt);
  // Only the first 19 characters are checked. A trailing "-2" passes unchecked but stays part of
  // stamp.
  if (stamp.size() < 19 || !Digits(stamp, 0, 8) || stamp[8] != '-' || !Digits(stamp, 9, 6) ||
      stamp[15] != '-' || !Digits(stamp, 16, 3))
    return std::nullopt;
  e.stamp = stamp;
  // Milliseconds are dropped: "20261212-213005-123" becomes "2026-12-12 21:30:05".
  e.time = stamp.substr(0, 4) + "-" + stamp.substr(4, 2) + "-" + stamp.substr(6, 2) + " " +
           stamp.substr(9, 2) + ":" + stamp.substr(11, 2) + ":" + stamp.substr(13, 2);
  return e;
}

std::vector<BackupEntry> ListBackups(const std::string& folder) {
  std::vector<BackupEntry> out;
  std::error_code ec;
  // A folder that cannot be opened gives an empty list rather than an exception.
  for (const auto& f : fs::directory_iterator(folder, ec)) {
    if (!f.is_regular_file(ec)) continue;
    if (auto e = ParseBackupName(f.path().filename().string())) {
      e->path = f.path().string();
      out.push_back(std::move(*e));
    }
  }
  // Fixed-width stamps sort by time as text, so "...-123-2" comes before "...-123". Equal stamps
  // fall back to path order.
  std::sort(out.begin(), out.end(), [](const BackupEntry& a, const BackupEntry& b) {
    return a.stamp != b.stamp ? a.stamp > b.stamp : a.path < b.path;
  });
  return out;
}

std::string LoadBackupTitle(const BackupEntry& entry) {
  return "Load the backup of " + entry.source + " from " + entry.time +
         " (nothing is sent to the Korvan)";
}

bool LoadBackup(Editor& editor, const BackupEntry& entry) {
  Filer f(editor.chunks(), editor.ui(), editor.texter());
  f.fileType = entry.code == kSetCurrent ? kFileSet : kFileBank;
  f.fileName = entry.path;
  f.medium = kMediumDisk;
  f.Load();
  // A readable file shows its differences first, and declining returns false with no unpack and no
  // error dialog.
  if (!f.error && !ConfirmDataSet(editor, LoadBackupTitle(entry), entry.code,
                                  std::span<const uint8_t>(f.buffer.data(), f.size)))
    return false;
  if (!f.error) {
    // The serial medium: a set read as if received does not go back to the unit by itself,
    // and a bank goes into the internal presets; the disk medium is the card's bank.
    f.medium = entry.code == kSetCard ? kMediumDisk : kMediumSerial;
    f.Unpack();
  }
  f.medium = kMediumDisk;
  f.FreeBuffer();
  if (f.error) {
    f.ReportError(false);
    return false;
  }
  editor.Log("Loaded backup " + entry.path);
  return true;
}

}  // namespace korvan
