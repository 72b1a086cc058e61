#pragma once
// The File menu's load and save commands. Each load command makes its Filer when first used;
// each save command keeps its Filer, and so its file name, for as long as the editor lives.
// Every command returns true when it loaded or saved something without an error.

#include <array>
#include <memory>
#include <string>

#include "transfer/filer.h"

namespace korvan {

class Editor;

class FileCommands {
 public:
  explicit FileCommands(Editor& editor);
  ~FileCommands();
  FileCommands(const FileCommands&) = delete;
  FileCommands& operator=(const FileCommands&) = delete;

  bool LoadSet();
  bool LoadInternalPresets();
  bool LoadCardPresets();
  bool SaveSet();
  bool SaveSetAs();
  bool SaveInternalPresets();
  bool SaveInternalPresetsAs();
  bool SaveCardPresets();
  bool SaveCardPresetsAs();
  // A file named on the command line, read as the kind its name says without a dialog: a set as
  // Load Set, a bank as Load Internal Presets. Any other name gets the file error box.
  bool LoadNamed(const std::string& path);

  Filer& setSaver() { return saveSet_; }
  Filer& internalSaver() { return saveInternal_; }
  Filer& cardSaver() { return saveCard_; }

  // The names the commands start their dialogs at and save to: load set, load internal, load
  // card, save set, save internal, save card ("" for none).
  static constexpr int kNameCount = 6;
  std::array<std::string, kNameCount> FileNames() const;
  void SetFileNames(const std::array<std::string, kNameCount>& names);
  // The set file the editor's set was last saved to, or else loaded from ("" for none).
  std::string SetFileInUse() const;

 private:
  Filer& LoadFiler(std::unique_ptr<Filer>& filer, int fileType);
  bool Load(std::unique_ptr<Filer>& filer, int fileType, unsigned unpackMedium, const char* title);
  bool LoadChosen(Filer& filer, unsigned unpackMedium);
  bool Save(Filer& filer, unsigned packMedium);
  // Asks for a file to load; false (silently) on cancel or a name of another kind.
  bool ChooseFileToLoad(Filer& filer, const char* title);

  Editor& editor_;
  std::unique_ptr<Filer> loadSet_, loadInternal_, loadCard_;
  Filer saveSet_, saveInternal_, saveCard_;
};

}  // namespace korvan
