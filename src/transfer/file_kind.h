#pragma once
// The three file kinds (fileType): 0 preset bank ".kvn", 1 set ".xpc", 2 program image ".bin".

#include <string>
#include <string_view>

#include "core/ui.h"

namespace korvan {

inline constexpr int kFileBank = 0;
inline constexpr int kFileSet = 1;
inline constexpr int kFileProgram = 2;

// The kind of a file name: at every "." the rest of the upper-cased name is compared with "KVN",
// "XPC" and "BIN"; the first match gives 0, 1 or 2, none gives -1 (A.B.XPC is a set, A.XPC.BAK
// nothing).
int FileKindOf(std::string_view name);

// The file dialog's filter ("Preset Files (*.KVN)|*.kvn") and default extension ("KVN").
const char* FileFilter(int fileType);
const char* DefaultExtension(int fileType);
// The file dialog of a kind with the given title, starting at fileName (or, without one, in
// folder).
FileDialogSpec FileDialogOf(int fileType, std::string title, std::string fileName,
                            std::string folder = {});
// What a kind is called in messages: "preset bank", "set", "program image".
const char* FileKindName(int fileType);
// The name a file of fileType chosen as name is saved under: name itself when its kind is
// fileType; name with the kind's extension added when it has no kind (asking before that
// replaces an existing file); "" (nothing to write) after a sentence when name is another kind's
// or the user would not replace the file.
std::string SaveNameOfKind(Ui& ui, int fileType, const std::string& name);
// The folder part of a file name ("" when it has none).
std::string FolderOf(const std::string& fileName);

}  // namespace korvan
