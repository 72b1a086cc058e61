/*
 * Holds a unit's four memories as byte images: current set, internal bank, optional card bank and
 * program. It moves them between built-in defaults and per-unit state files. Defaults packs the
 * images from a freshly started editor, Load then replaces any that have a state file, and Save
 * writes the one memory chosen by a code. The codes 1, 2, 4 and 8 are shared by PathOf, Load and
 * Save.
 */
#include "sim/unit_memory.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "core/manual_scheduler.h"
#include "editor/editor.h"
#include "transfer/filer.h"

namespace korvan::sim {
namespace {

// Runs the editor's Filer over its current chunks with the given file type and medium. Only the
// first f.size bytes of the buffer form the image.
UnitMemory::Bytes Pack(Editor& e, int fileType, unsigned medium) {
  Filer f(e.chunks(), e.ui(), e.texter());
  f.fileType = fileType;
  f.medium = medium;
  f.Pack();
  return {f.buffer.begin(), f.buffer.begin() + f.size};
}

// Reads the whole file as bytes. When the file cannot be opened it returns false and leaves out
// unchanged, so the caller's default survives.
bool ReadFile(const std::string& path, UnitMemory::Bytes& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

}  // namespace

// Uses a silent UI and a manual clock, so building the editor shows nothing and runs no timers.
// The current set is file type 1, and the two banks are type 0 packed for serial and for disk.
UnitMemory UnitMemory::Defaults() {
  SilentUi ui;
  ManualScheduler clock;
  Editor editor(ui, clock);
  UnitMemory m;
  m.current = Pack(editor, 1, kMediumSerial);
  m.internal = Pack(editor, 0, kMediumSerial);
  m.card = Pack(editor, 0, kMediumDisk);
  return m;
}

// Any code other than 1, 2 or 4 names the program file. For example, stateDir "s", number 3 and
// code 2 give "s/unit3-internal.kvn".
std::string UnitMemory::PathOf(const std::string& stateDir, int number, int code) {
  const char* name = code == 1   ? "card.kvn"
                     : code == 2 ? "internal.kvn"
                     : code == 4 ? "current.xpc"
                                 : "firmware.bin";
  return stateDir + "/unit" + std::to_string(number) + "-" + name;
}

void UnitMemory::Load(const std::string& stateDir, int number, bool noCard) {
  // With no state directory the defaults stand unchanged.
  if (!stateDir.empty()) {
    ReadFile(PathOf(stateDir, number, 4), current);
    ReadFile(PathOf(stateDir, number, 2), internal);
    Bytes c;
    // The card is read into a temporary, so the optional keeps its default card when no card file
    // exists.
    if (ReadFile(PathOf(stateDir, number, 1), c)) card = c;
    ReadFile(PathOf(stateDir, number, 8), firmware);
  }
  // noCard removes even the default card.
  if (noCard) card.reset();
}

bool UnitMemory::Save(const std::string& stateDir, int number, int code, std::string& error) const {
  // With no state directory, or when there is no card to write, Save succeeds without writing
  // anything.
  if (stateDir.empty()) return true;
  const Bytes* what = code == 1   ? (card ? &*card : nullptr)
                      : code == 2 ? &internal
                      : code == 4 ? &current
                                  : &firmware;
  if (!what) return true;
  const std::string path = PathOf(stateDir, number, code);
  // trunc replaces the whole file. The stream state is checked only after the flush, so a failed
  // write is seen, and its strerror text goes into error.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(what->data()),
            static_cast<std::streamsize>(what->size()));
  out.flush();
  if (!out) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace korvan::sim
