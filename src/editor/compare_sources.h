#pragma once
// Comparing on request: the current set against a preset of either bank, a set file or a
// backup, listed as the differences window lists an overwrite. Nothing is changed.

#include <string>
#include <vector>

#include "core/ui.h"

namespace korvan {

class Editor;

struct CompareSource {
  enum class Kind { Preset, File, Backup };
  Kind kind = Kind::Preset;
  int bank = 0;  // Preset: its bank and slot
  int number = 0;
  std::string path;  // File, Backup
  std::string caption;
};

// The used presets of the internal bank, then of the card, then the backups (newest first).
std::vector<CompareSource> CompareSources(const Editor& editor);
// The source a file name gives: a set (".xpc") or a bank (".kvn").
CompareSource CompareFile(const std::string& path);

struct Comparison {
  std::string title;  // "Compare with Internal 5"
  std::vector<DifferenceRow> rows;
  std::string error;  // why the source could not be compared ("" when it could)
};

// The editor's data set (now) against the source (then): a preset, a set file or a set backup
// against the current set; a bank file against the internal presets, a bank backup against the
// bank it came from.
Comparison CompareWith(Editor& editor, const CompareSource& source);

}  // namespace korvan
