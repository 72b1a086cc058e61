/*
 * Reads a bank, set or program file into a ChunkFile. The kind comes from the file name, or from
 * the first chunk's tag when the name does not tell, and banks and sets are parsed with the given
 * image word count. FileImage then picks the one parameter image a command works on: the XCUR
 * image of a set, or a slot of a bank.
 */
#include "tool/chunk_file.h"

#include "transfer/file_kind.h"
#include "core/safe_file.h"

namespace korvan::tool {

// On failure it returns nullopt with error set to a message that begins with the path.
std::optional<ChunkFile> ReadChunkFile(const std::string& path, int words, std::string& error) {
  ChunkFile f;
  if (ReadRegularFile(path, f.bytes, error) != FileFault::None) return std::nullopt;
  // What the content says it is: the tag of its first chunk.
  int tagKind = -1;
  if (f.bytes.size() >= 4) {
    const std::string tag(f.bytes.begin(), f.bytes.begin() + 4);
    if (tag == "XSNP") tagKind = kFileBank;
    if (tag == "XPCR") tagKind = kFileSet;
  }
  f.kind = FileKindOf(path);
  // A recognised name decides the kind. The tag is used only when the name does not tell.
  if (f.kind < 0) f.kind = tagKind;
  if (f.kind < 0) {
    error = path + ": not a bank (.kvn), set (.xpc) or program (.bin) file";
    return std::nullopt;
  }
  // This check comes after the kind check, so an empty file with an unknown name gets the kind
  // message instead.
  if (f.bytes.empty()) {
    error = path + ": the file is empty";
    return std::nullopt;
  }
  static constexpr const char* kKindNames[] = {"bank", "set", "program"};
  // A tag that contradicts the name fails. For example, "a.kvn" whose bytes begin with "XPCR"
  // holds a set, not a bank. kKindNames is indexed by these kind values.
  if (tagKind >= 0 && tagKind != f.kind) {
    error = path + ": holds a " + kKindNames[tagKind] + ", not a " + kKindNames[f.kind];
    return std::nullopt;
  }
  int code = 0;
  if (f.kind == kFileBank) {
    f.bank = ParseXsnp(f.bytes, 0, words, nullptr);
    code = f.bank.error;
  } else if (f.kind == kFileSet) {
    f.set = ParseXpcr(f.bytes, 0, words, nullptr);
    code = f.set.error;
  }
  // Program files are not parsed, so their code stays 0 and they always pass here.
  if (code) {
    error = path + ": File has Illegal data";
    return std::nullopt;
  }
  return f;
}

// Returns the header of the first set part whose tag matches the chunk kind, or nullptr when none
// does. Bank files have no parts here.
const ChunkHeader* ChunkFile::FirstHeader(int chunkKind) const {
  for (const SetPart& p : set.parts)
    if (p.header.tag == TagWord(chunkKind)) return &p.header;
  return nullptr;
}

// error is written only when nullptr is returned.
const ParameterImage* FileImage(const ChunkFile& f, int slot, std::string& error) {
  if (f.kind == kFileSet) {
    const XcurData* xcur = f.First<XcurData>();
    if (!xcur) error = "the set holds no current set (XCUR)";
    return xcur ? &xcur->image : nullptr;
  }
  if (f.kind != kFileBank) {
    error = "a program file holds no parameter image";
    return nullptr;
  }
  // Slot 0 takes the first slot in the bank's list. Otherwise slots are numbered from 1 for the
  // user and from 0 in the file, so slot 5 matches index 4.
  for (const BankSlot& s : f.bank.data.slots)
    if (slot == 0 || s.index == slot - 1) return &s.image;
  error = slot == 0 ? "the bank has no used slot" : "slot " + std::to_string(slot) + " is empty";
  return nullptr;
}

}  // namespace korvan::tool
