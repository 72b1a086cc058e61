/*
 * Builds the texts that report a BackupRun: a progress note with bare file names, and a
 * post-update report with whole paths. Each lists the kept copies, then the skipped data sets, and
 * gives "" for an empty run.
 */
#include "editor/backup_report.h"

#include "transfer/backup_store.h"

namespace korvan {
namespace {

// Only '/' is looked for, so a path using backslashes comes back whole.
std::string FileNameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string SkippedLine(int code) {
  return std::string("No ") + DataSetName(code) + " presets in the unit: none to keep";
}

}  // namespace

std::string BackupNote(const BackupRun& run) {
  if (run.empty()) return {};
  std::string text = "Backups kept in " + run.folder + " :";
  for (const std::string& path : run.kept) text += "\n" + FileNameOf(path);
  for (int code : run.skipped) text += "\n" + SkippedLine(code);
  return text;
}

std::string UpdateBackupReport(const BackupRun& run) {
  if (run.empty()) return {};
  std::string text = "Before the update the unit's data sets were kept in:\n";
  for (const std::string& path : run.kept) text += "\n" + path;
  for (int code : run.skipped) text += "\n" + SkippedLine(code);
  text += "\n\n\"Options > Backups...\" lists them and loads one into the editor.";
  return text;
}

}  // namespace korvan
