#pragma once
// The backup folder: before a data set is overwritten (on the unit or in the editor) the copy
// that is about to go is kept there as a time-stamped ".kvn" or ".xpc" file. Only the newest
// kLimit files of each kind of copy (one name prefix such as "unit1-internal") are kept.

#include <cstdint>
#include <span>
#include <string>

namespace korvan {

class BackupStore {
 public:
  static constexpr int kLimit = 50;

  // $XDG_DATA_HOME/korvan-remote/backups, or ~/.local/share/korvan-remote/backups when
  // XDG_DATA_HOME is unset or not absolute.
  static std::string DefaultFolder();

  explicit BackupStore(std::string folder) : folder_(std::move(folder)) {}
  const std::string& Folder() const { return folder_; }

  // Makes the folder when needed; false (error says why) when it is not a folder or cannot be
  // written, so a caller can refuse before anything is overwritten.
  bool CheckFolder(std::string& error) const;

  // Writes bytes as "<prefix>-YYYYMMDD-HHMMSS-mmm.<ext>" (ext from fileType: kvn, xpc, bin),
  // creating the folder when needed, and removes the files of the prefix written longest ago
  // beyond kLimit (never the one just written).
  // Returns the path, or "" with a reason in error.
  std::string Keep(const std::string& prefix, int fileType, std::span<const uint8_t> bytes,
                   std::string& error) const;

 private:
  void Prune(const std::string& prefix, const std::string& ext, const std::string& keep) const;
  std::string folder_;
};

// The time stamp of backup names, local time: "20261212-213005-123".
std::string BackupStamp();

// The name of a data set in backup names: "card", "internal", "current".
const char* DataSetName(int code);

}  // namespace korvan
