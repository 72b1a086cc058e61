#pragma once
// The backup folder as the "Backups" window lists it: who a copy came from, which data set it
// is and when it was kept; and loading one into the editor without sending anything.

#include <optional>
#include <string>
#include <vector>

namespace korvan {

class Editor;

struct BackupEntry {
  std::string path;
  std::string source;   // "Unit 3" or "Editor"
  int code = 0;         // the data set: 1 card, 2 internal, 4 current
  std::string dataSet;  // "Card Presets", "Internal Presets", "Current Set"
  std::string time;     // "2026-12-12 21:30:05"
  std::string stamp;    // the name's stamp, sortable as text
};

// One file name of the folder ("unit3-internal-20261212-213005-123.kvn"); nullopt for any
// other name.
std::optional<BackupEntry> ParseBackupName(const std::string& fileName);
// The backups in folder, newest first.
std::vector<BackupEntry> ListBackups(const std::string& folder);
// The title of the differences shown before a copy replaces the editor's own data set.
std::string LoadBackupTitle(const BackupEntry& entry);
// Loads the copy into the editor, after showing what it changes: a current set as the editor's
// set, a bank into the bank it came from. Nothing goes to the unit. False when the user kept
// the editor's, or (after the error dialog) when it cannot be read.
bool LoadBackup(Editor& editor, const BackupEntry& entry);

}  // namespace korvan
