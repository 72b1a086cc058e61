#include "editor/file_commands.h"

#include "editor/data_set_diff.h"
#include "editor/editor.h"
#include "transfer/file_kind.h"
#include "transfer/transfers.h"

namespace korvan {

FileCommands::FileCommands(Editor& editor)
    : editor_(editor),
      saveSet_(editor.chunks(), editor.ui(), editor.texter()),
      saveInternal_(editor.chunks(), editor.ui(), editor.texter()),
      saveCard_(editor.chunks(), editor.ui(), editor.texter()) {
  saveSet_.fileType = kFileSet;
  saveInternal_.fileType = kFileBank;
  saveCard_.fileType = kFileBank;
  saveSet_.dialogTitle = "Save Set As ..";
  saveInternal_.dialogTitle = "Save Internal Preset As ..";
  saveCard_.dialogTitle = "Save Card Preset As ..";
}

FileCommands::~FileCommands() = default;

bool FileCommands::ChooseFileToLoad(Filer& filer, const char* title) {
  filer.error = 0;
  // The dialog starts at the file this command loaded last.
  const std::string name =
      editor_.ui().AskOpenFile(FileDialogOf(filer.fileType, title, filer.fileName));
  if (name.empty()) {
    filer.error = kFilerNoFile;
  } else {
    filer.fileName = name;
    if (FileKindOf(name) != filer.fileType) filer.error = kFilerIllegalData;
  }
  // A cancelled dialog or a file of another kind loads nothing and shows nothing.
  const bool chosen = filer.error == 0;
  filer.error = 0;
  return chosen;
}

Filer& FileCommands::LoadFiler(std::unique_ptr<Filer>& filer, int fileType) {
  if (!filer) {
    filer = std::make_unique<Filer>(editor_.chunks(), editor_.ui(), editor_.texter());
    filer->fileType = fileType;
  }
  return *filer;
}

std::array<std::string, FileCommands::kNameCount> FileCommands::FileNames() const {
  const auto name = [](const std::unique_ptr<Filer>& f) { return f ? f->fileName : std::string(); };
  return {name(loadSet_),    name(loadInternal_),    name(loadCard_),
          saveSet_.fileName, saveInternal_.fileName, saveCard_.fileName};
}

void FileCommands::SetFileNames(const std::array<std::string, kNameCount>& names) {
  LoadFiler(loadSet_, kFileSet).fileName = names[0];
  LoadFiler(loadInternal_, kFileBank).fileName = names[1];
  LoadFiler(loadCard_, kFileBank).fileName = names[2];
  saveSet_.fileName = names[3];
  saveInternal_.fileName = names[4];
  saveCard_.fileName = names[5];
}

std::string FileCommands::SetFileInUse() const {
  if (!saveSet_.fileName.empty()) return saveSet_.fileName;
  return loadSet_ ? loadSet_->fileName : std::string();
}

bool FileCommands::Load(std::unique_ptr<Filer>& filer, int fileType, unsigned unpackMedium,
                        const char* title) {
  Filer& f = LoadFiler(filer, fileType);
  if (!ChooseFileToLoad(f, title)) return false;
  return LoadChosen(f, unpackMedium);
}

bool FileCommands::LoadChosen(Filer& f, unsigned unpackMedium) {
  const int fileType = f.fileType;
  // The medium is the disk for reading, whatever the last unpack left in it.
  f.medium = kMediumDisk;
  f.Load();
  if (f.error) {
    f.ReportError(false);
    return false;
  }
  // A bank shows what it would change first; a set does so as it is applied.
  if (fileType == kFileBank) {
    const int code = unpackMedium == kMediumDisk ? kSetCard : kSetInternal;
    if (!ConfirmDataSet(editor_, std::string("Load ") + DataSetTitle(code), code,
                        std::span<const uint8_t>(f.buffer.data(), f.size))) {
      f.FreeBuffer();
      return false;
    }
  }
  f.medium = unpackMedium;
  f.Unpack();
  f.medium = kMediumDisk;
  f.FreeBuffer();
  if (f.error) {
    f.ReportError(false);
    return false;
  }
  return !(fileType == kFileSet && editor_.chunks().setDeclined);
}

bool FileCommands::Save(Filer& f, unsigned packMedium) {
  f.medium = packMedium;
  f.Pack();
  f.medium = kMediumDisk;
  // A bank that could not be packed whole is not written: the file keeps its old contents.
  if (f.error) {
    f.ReportError(true);
    return false;
  }
  f.Store();
  if (f.error) {
    f.ReportError(true);
    return false;
  }
  return !f.fileName.empty();
}

bool FileCommands::LoadSet() {
  return Load(loadSet_, kFileSet, kMediumDisk, "Load Set ..");
}
bool FileCommands::LoadInternalPresets() {
  return Load(loadInternal_, kFileBank, kMediumSerial, "Load Internal Preset ..");
}
bool FileCommands::LoadCardPresets() {
  return Load(loadCard_, kFileBank, kMediumDisk, "Load Card Preset ..");
}

bool FileCommands::LoadNamed(const std::string& path) {
  const int kind = FileKindOf(path);
  if (kind != kFileSet && kind != kFileBank) {
    // Neither a set nor a bank: the file error box says so, nothing is read.
    Filer f(editor_.chunks(), editor_.ui(), editor_.texter());
    f.fileName = path;
    f.error = kFilerIllegalData;
    f.ReportError(false);
    return false;
  }
  Filer& filer = LoadFiler(kind == kFileSet ? loadSet_ : loadInternal_, kind);
  filer.fileName = path;
  filer.error = 0;
  return LoadChosen(filer, kind == kFileSet ? kMediumDisk : kMediumSerial);
}

bool FileCommands::SaveSet() {
  return Save(saveSet_, kMediumDisk);
}
bool FileCommands::SaveSetAs() {
  // A new name: the dialog opens in the folder of the old one.
  saveSet_.dialogFolder = FolderOf(saveSet_.fileName);
  saveSet_.fileName.clear();
  return SaveSet();
}
bool FileCommands::SaveInternalPresets() {
  return Save(saveInternal_, kMediumSerial);
}
bool FileCommands::SaveInternalPresetsAs() {
  // A new name: the dialog opens in the folder of the old one.
  saveInternal_.dialogFolder = FolderOf(saveInternal_.fileName);
  saveInternal_.fileName.clear();
  return SaveInternalPresets();
}
bool FileCommands::SaveCardPresets() {
  return Save(saveCard_, kMediumDisk);
}
bool FileCommands::SaveCardPresetsAs() {
  // A new name: the dialog opens in the folder of the old one.
  saveCard_.dialogFolder = FolderOf(saveCard_.fileName);
  saveCard_.fileName.clear();
  return SaveCardPresets();
}

}  // namespace korvan
