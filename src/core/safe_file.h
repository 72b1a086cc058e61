#pragma once
// Files the editor and korvan-tool read and write. A file read must be a regular file; a file
// written goes to a temporary file beside its target and replaces the target only once it is
// whole and on disk, so a failed save never costs what was there. Only a regular file (or a
// name that does not exist yet) is ever replaced: a device node or a FIFO is left alone.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace korvan {

enum class FileFault {
  None,
  Missing,     // nothing at that path (reading), or its folder does not exist (writing)
  NotRegular,  // a directory, a device node, a FIFO or a socket
  TooLarge,    // reading: larger than the limit
  NoAccess,    // permission denied, read-only file or folder
  IoFailed,    // a read or write that failed half-way (disk full, I/O error)
};

// No file the editor reads comes near this; a larger one is not worth the memory.
inline constexpr size_t kLargestFile = 64 * 1024 * 1024;

// Reads path whole; error says why when it cannot ("PATH is a directory, not a file").
FileFault ReadRegularFile(const std::string& path, std::vector<uint8_t>& out, std::string& error,
                          size_t limit = kLargestFile);

// Whether path may be written: a regular file (through a symbolic link too) or a name that does
// not exist in an existing folder. The file itself is not touched.
FileFault CheckSaveTarget(const std::string& path, std::string& error);

// Replaces (or creates) path with bytes, keeping an old file's permissions; through a symbolic
// link the file it points to is replaced, not the link.
FileFault SaveFileAtomically(const std::string& path, std::span<const uint8_t> bytes,
                             std::string& error);

}  // namespace korvan
