/*
 * Moves a Filer's byte buffer between its medium and the model. Load and Store choose by medium
 * between a disk file and the block protocol, and Pack and Unpack hand the buffer to the
 * ChunkCodec at cursor. buffer, size and cursor are shared state: size counts the valid bytes and
 * may differ from buffer.size(). Each step sets error, which ReportError turns into a dialog and a
 * log line and then clears.
 */
#include "transfer/filer.h"

#include <cstdio>
#include <new>

#include "core/ui.h"
#include "link/texter.h"
#include "transfer/block_stream.h"
#include "transfer/chunk_codec.h"
#include "transfer/file_kind.h"
#include "core/safe_file.h"

namespace korvan {

void Filer::AllocateBuffer() {
  FreeBuffer();
  try {
    // size is left as it was; on bad_alloc the buffer is empty, and the cursor is reset in either
    // case.
    buffer.assign(size, 0);
  } catch (const std::bad_alloc&) {
    error = kFilerMemoryFull;
    buffer.clear();
  }
  cursor = 0;
}

void Filer::FreeBuffer() {
  // Swapping with an empty vector releases the capacity as well as the contents.
  std::vector<uint8_t>().swap(buffer);
  cursor = 0;
}

void Filer::Load() {
  error = 0;
  if (medium == kMediumDisk) {
    LoadFile();
  } else if (medium >= 1 && medium <= 3) {
    DecodeStream();
  } else {
    error = kFilerBadMedium;
  }
}

void Filer::LoadFile() {
  std::string reason;
  switch (ReadRegularFile(fileName, buffer, reason)) {
    case FileFault::None:
      // On any fault the buffer is freed and size keeps its old value.
      size = static_cast<unsigned>(buffer.size());
      cursor = 0;
      return;
    case FileFault::TooLarge:
      error = kFilerMemoryFull;
      break;
    case FileFault::IoFailed:
      error = kFilerDiskFull;
      break;
    default:
      error = kFilerNoFile;
      break;
  }
  FreeBuffer();
}

void Filer::Store() {
  error = 0;
  if (medium == kMediumDisk) {
    StoreFile();
  } else if (medium >= 1 && medium <= 3) {
    SendBlock();
  } else {
    error = kFilerBadMedium;
  }
}

void Filer::StoreFile() {
  // With nothing to write this returns with error still 0, since Store cleared it.
  if (buffer.empty() || size == 0) return;
  if (fileName.empty()) {
    fileName = ui_.AskSaveFile(FileDialogOf(fileType, dialogTitle, {}, dialogFolder));
    if (fileName.empty()) return;  // cancelled: nothing written, no error
    // A file is read back as the kind its name says: the name must say this kind.
    fileName = SaveNameOfKind(ui_, fileType, fileName);
    if (fileName.empty()) return;
  }
  // A size past the buffer counts as disk full, and nothing is written.
  if (size > buffer.size()) {
    error = kFilerDiskFull;
    return;
  }
  std::string reason;
  const FileFault fault =
      SaveFileAtomically(fileName, std::span<const uint8_t>(buffer.data(), size), reason);
  if (fault == FileFault::IoFailed)
    error = kFilerDiskFull;
  else if (fault != FileFault::None)
    error = kFilerWriteProtected;  // includes a device or a FIFO: it is never replaced
}

void Filer::Pack() {
  error = 0;
  // BodySize 100 gives size 116; a body of 0 or less gives size 0, no buffer and no error.
  size = static_cast<unsigned>(codec_.BodySize(fileType) + 16);
  if (size <= 16) {
    size = 0;
    return;
  }
  AllocateBuffer();
  if (error) return;
  codec_.Write(*this);
}

void Filer::Unpack() {
  // A program image is never applied to the model; its buffer is dropped.
  if (fileType == kFileProgram) {
    FreeBuffer();
    return;
  }
  codec_.Read(*this);
}

std::string Filer::ErrorText(bool outgoing) const {
  if (medium == kMediumDisk) {
    switch (error) {
      case 1:
        return outgoing ? "No File Loaded" : "No File to Save Backup";
      case 2:
        return "Memory Full";
      case 4:
        return "Disk Full";
      case 5:
        return "Disk Write Protected";
      case 6:
        return "File has Illegal data";
    }
  } else if (medium >= 1 && medium <= 3) {
    switch (error) {
      case 1:
        return outgoing ? "No File to Send" : "File not Send";
      case 2:
        return "Memory Full";
      case 6:
        return "File has Illegal data";
    }
  }
  // Codes without a text end here: error 3 on disk, outgoing, reads "Not 1 On 0 For 3".
  char text[64];
  std::snprintf(text, sizeof text, "Not %d On %u For %u", outgoing ? 1 : 0, medium, error);
  return text;
}

void Filer::ReportError(bool outgoing) {
  const std::string text = ErrorText(outgoing);
  ui_.MessageBox(fileName + "\nFile error:      \n\n" + text, MsgIcon::Error, MsgButtons::Abort);
  log_.Print("File error: %s", text.c_str());
  // Clearing error keeps the next step from reporting the same failure again.
  error = 0;
}

}  // namespace korvan
