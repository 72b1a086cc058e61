/*
 * Lists what the current set can be compared with and runs one comparison, giving rows or an error
 * text without changing anything. A preset is compared in memory. A file or backup is read from
 * disk, and the data set code taken from its name or file kind decides what ChangesFromBytes
 * compares it with.
 */
#include "editor/compare_sources.h"

#include "core/safe_file.h"
#include "editor/backup_list.h"
#include "editor/data_set_diff.h"
#include "editor/editor.h"
#include "transfer/file_kind.h"
#include "transfer/transfers.h"

namespace korvan {

std::vector<CompareSource> CompareSources(const Editor& editor) {
  std::vector<CompareSource> out;
  const PresetStore& presets = editor.presets();
  // Internal before card, each in slot order, with empty slots left out.
  for (int bank : {kInternalBank, kCardBank}) {
    for (int i = 0; i < kPresetsPerBank; ++i) {
      if (presets.At(bank, i).empty) continue;
      CompareSource s;
      s.bank = bank;
      s.number = i;
      s.caption =
          std::string(bank == kCardBank ? "Card " : "Internal ") + presets.MenuCaption(bank, i);
      out.push_back(std::move(s));
    }
  }
  if (const BackupStore* store = editor.Backups()) {
    for (const BackupEntry& e : ListBackups(store->Folder())) {
      CompareSource s;
      s.kind = CompareSource::Kind::Backup;
      s.path = e.path;
      s.caption = "Backup: " + e.source + ", " + e.dataSet + ", " + e.time;
      out.push_back(std::move(s));
    }
  }
  return out;
}

CompareSource CompareFile(const std::string& path) {
  CompareSource s;
  s.kind = CompareSource::Kind::File;
  s.path = path;
  s.caption = path;
  return s;
}

Comparison CompareWith(Editor& editor, const CompareSource& source) {
  Comparison c;
  if (source.kind == CompareSource::Kind::Preset) {
    // Slots show one-based, so number 4 is titled "Internal 5".
    c.title = "Compare with " + std::string(source.bank == kCardBank ? "Card " : "Internal ") +
              std::to_string(source.number + 1);
    // An invalid slot or an empty preset gives an error instead of rows.
    if (!PresetStore::ValidSlot(source.bank, source.number) ||
        editor.presets().At(source.bank, source.number).empty) {
      c.error = "The preset is empty.";
      return c;
    }
    editor.history().Settle();
    c.rows = editor.Differences(editor.presets().At(source.bank, source.number).image);
    return c;
  }
  // A file: its kind gives the data set it is compared with.
  int code = 0;
  if (source.kind == CompareSource::Kind::Backup) {
    const size_t slash = source.path.rfind('/');
    const std::optional<BackupEntry> e =
        ParseBackupName(slash == std::string::npos ? source.path : source.path.substr(slash + 1));
    if (e) code = e->code;
    c.title =
        "Compare with " + (e ? "the backup of " + e->source + " from " + e->time : source.path);
  } else {
    const int kind = FileKindOf(source.path);
    // A set file is compared as the current set, a bank file as the internal presets, and any
    // other kind gives code 0.
    code = kind == kFileSet ? kSetCurrent : kind == kFileBank ? kSetInternal : 0;
    c.title = "Compare with " + source.path;
  }
  std::vector<uint8_t> bytes;
  std::string why;
  if (code == 0) {
    c.error = "File has Illegal data";
  } else if (ReadRegularFile(source.path, bytes, why) != FileFault::None) {
    // The reader's own reason is preferred, and "No File Loaded" is used when it gives none.
    c.error = why.empty() ? "No File Loaded" : why;
  } else if (auto rows = ChangesFromBytes(editor, code, bytes)) {
    c.rows = std::move(*rows);
  } else {
    // An empty result from ChangesFromBytes is reported like an unknown kind.
    c.error = "File has Illegal data";
  }
  return c;
}

}  // namespace korvan
