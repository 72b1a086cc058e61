/*
 * Maps file names to the three file kinds and maps the kinds back to their extensions, dialog
 * filters and message names; it also checks the name a file is saved under.
 */
#include "transfer/file_kind.h"

#include <sys/stat.h>
#include <cctype>
#include <string>

namespace korvan {

int FileKindOf(std::string_view name) {
  std::string upper(name);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  constexpr std::string_view kExtensions[] = {"KVN", "XPC", "BIN"};
  // Each dot is tried in turn, so "A.KVN.XPC" is first tested as "KVN.XPC", which does not match,
  // and then as "XPC", which gives 1.
  for (size_t dot = upper.find('.'); dot != std::string::npos; dot = upper.find('.', dot + 1)) {
    const std::string_view rest = std::string_view(upper).substr(dot + 1);
    for (int k = 0; k < 3; ++k)
      if (rest == kExtensions[k]) return k;
  }
  return -1;
}

const char* FileFilter(int fileType) {
  switch (fileType) {
    case kFileBank:
      return "Preset Files (*.KVN)|*.kvn";
    case kFileSet:
      return "Set Files (*.XPC)|*.xpc";
    case kFileProgram:
      return "Program Files (*.BIN)|*.bin";
  }
  return "";
}

FileDialogSpec FileDialogOf(int fileType, std::string title, std::string fileName,
                            std::string folder) {
  return FileDialogSpec{std::move(title), FileFilter(fileType), DefaultExtension(fileType),
                        std::move(fileName), std::move(folder)};
}

const char* FileKindName(int fileType) {
  switch (fileType) {
    case kFileBank:
      return "preset bank";
    case kFileSet:
      return "set";
    case kFileProgram:
      return "program image";
  }
  return "file";
}

std::string SaveNameOfKind(Ui& ui, int fileType, const std::string& name) {
  const int kind = FileKindOf(name);
  if (kind == fileType) return name;
  std::string ext = DefaultExtension(fileType);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // A name of another kind is refused, not renamed: saving a set as "song.kvn" shows the warning
  // and returns "".
  if (kind >= 0) {
    ui.MessageBox(name + "\nis a " + FileKindName(kind) + "'s name: nothing was saved.\n\nA " +
                      FileKindName(fileType) + " is saved under a name ending in ." + ext + ".",
                  MsgIcon::Warning, MsgButtons::Ok);
    return {};
  }
  // The extension is lower-cased, so a set named "song" becomes "song.xpc".
  const std::string named = name + "." + ext;
  struct stat st {};
  // lstat makes a symbolic link at the name count as an existing file as well; any answer but Yes
  // returns "".
  if (lstat(named.c_str(), &st) == 0 &&
      ui.MessageBox(named + " already exists.\nDo you want to replace it?", MsgIcon::Warning,
                    MsgButtons::YesNo) != MsgResult::Yes)
    return {};
  return named;
}

std::string FolderOf(const std::string& fileName) {
  const size_t slash = fileName.rfind('/');
  // "/song.xpc" gives "/", and "a/b/c" gives "a/b".
  return slash == std::string::npos ? std::string() : fileName.substr(0, slash == 0 ? 1 : slash);
}

const char* DefaultExtension(int fileType) {
  switch (fileType) {
    case kFileBank:
      return "KVN";
    case kFileSet:
      return "XPC";
    case kFileProgram:
      return "BIN";
  }
  // An unknown type gets "", so FileDialogOf passes an empty filter and extension.
  return "";
}

}  // namespace korvan
