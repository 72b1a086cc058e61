#pragma once
// What the user is told of the copies kept before a data set or the unit's program is
// overwritten: a short note while the operation runs, and the whole paths when it is done.

#include <string>
#include <vector>

namespace korvan {

// The copies one backup kept (full paths, in the order kept) and the data sets the unit had
// none of (no card).
struct BackupRun {
  std::string folder;
  std::vector<std::string> kept;
  std::vector<int> skipped;
  bool empty() const { return kept.empty() && skipped.empty(); }
};

// For the progress window: the folder, then one file name a line. "" for an empty run.
std::string BackupNote(const BackupRun& run);
// For the box after a firmware update: every path whole, and where to find them later.
// "" for an empty run.
std::string UpdateBackupReport(const BackupRun& run);

}  // namespace korvan
