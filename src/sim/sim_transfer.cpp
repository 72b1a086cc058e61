/*
 * Plays the unit side of whole data-set transfers over the simulated line. OnFrame sorts each
 * frame by its command byte into one of four handlers, and they all share the per-unit State kept
 * in states_, keyed by the SimUnit's address. Outgoing images go through Serve, which applies the
 * configured faults before sending a data-block frame. Incoming blocks are appended to
 * State::stream in strict order; after the last block the stream is decoded and Keep stores and
 * saves it by kind. The current set's image words follow the live UnitState: they are loaded into
 * it by AddUnit and on receipt, and refreshed from it before block 0 is served and on
 * SaveChangedCurrentSets.
 */
#include "sim/sim_transfer.h"

#include <iostream>
#include <optional>
#include <variant>

#include "link/sysex.h"
#include "transfer/block_stream.h"
#include "transfer/chunk_format.h"

namespace korvan::sim {
namespace {

// A data-block frame has 13 bytes before the data, the checksum right after it and one closing
// byte. So n data bytes make a frame of n + 15 bytes, which is how OnDataBlock gets n back from
// the frame size.
constexpr size_t kDataBlockOverhead = 15;
constexpr size_t kXcurImageOffset = 16;  // number, bank, edited, locked, name

// Where the parameter image words of a set file's XCUR chunk start, or nothing when the bytes
// are not a sound set.
std::optional<size_t> CurrentImageOffset(const std::vector<uint8_t>& set, int imageWords) {
  // The set is parsed from byte 0 with the unit's image word count. Any parse error means the
  // bytes are not a usable set. The offset returned belongs to the first XCUR part found and is
  // counted from the start of the file.
  const SetRead read = ParseXpcr(set, 0, imageWords, nullptr);
  if (read.error != 0) return std::nullopt;
  for (const SetPart& part : read.parts)
    if (std::holds_alternative<XcurData>(part.body))
      return part.header.BodyStart() + kXcurImageOffset;
  return std::nullopt;
}

// Reads n 16-bit words with the low byte first, so the bytes 0x34, 0x12 give 0x1234. There is no
// bounds check, so the caller must make sure that at + 2n bytes exist.
std::vector<uint16_t> WordsAt(const std::vector<uint8_t>& bytes, size_t at, int n) {
  std::vector<uint16_t> words(static_cast<size_t>(n));
  for (size_t i = 0; i < words.size(); ++i)
    words[i] = static_cast<uint16_t>(bytes[at + 2 * i] | (bytes[at + 2 * i + 1] << 8));
  return words;
}

// Does nothing when there are no live parameters or when the bytes hold no XCUR chunk, so the
// parameters keep their values.
void LoadParams(UnitState* params, const std::vector<uint8_t>& set) {
  if (!params) return;
  const int n = params->ImageWords();
  if (auto at = CurrentImageOffset(set, n)) params->LoadImage(WordsAt(set, *at, n));
}

}  // namespace

// Returns false without touching anything when the unit has no live parameters or its current set
// has no XCUR chunk.
bool SimTransfer::RefreshCurrent(State& s) {
  if (!s.params) return false;
  const int n = s.params->ImageWords();
  const auto at = CurrentImageOffset(s.memory.current, n);
  if (!at) return false;
  std::vector<uint16_t> words = WordsAt(s.memory.current, *at, n);
  s.params->StoreImage(words);
  bool changed = false;
  // Each word is written back low byte first, the same order WordsAt reads. changed becomes true
  // as soon as any byte differs from what the set held.
  for (size_t i = 0; i < words.size(); ++i) {
    const uint8_t lo = static_cast<uint8_t>(words[i] & 0xFF),
                  hi = static_cast<uint8_t>(words[i] >> 8);
    uint8_t* b = &s.memory.current[*at + 2 * i];
    changed |= b[0] != lo || b[1] != hi;
    b[0] = lo;
    b[1] = hi;
  }
  // The |= keeps an earlier unsaved mark when this refresh finds nothing new. Only
  // SaveChangedCurrentSets and Keep of a received set clear the mark.
  s.currentUnsaved |= changed;
  return changed;
}

void SimTransfer::SaveChangedCurrentSets() {
  for (auto& [unit, s] : states_) {
    // A unit is written when this refresh changed its set, or when an earlier refresh (such as the
    // one before serving block 0) left it unsaved. Code 4 selects the current-set file, and a
    // failed write is reported without stopping the loop.
    if (!RefreshCurrent(s) && !s.currentUnsaved) continue;
    s.currentUnsaved = false;
    std::string error;
    if (!s.memory.Save(stateDir_, s.number, 4, error)) std::cerr << "korvan-sim: " << error << '\n';
  }
}

void SimTransfer::AddUnit(const SimUnit& unit, UnitState* params) {
  State s;
  // State numbers are 1-based: device 0 reads and writes the unit1 files.
  s.number = unit.deviceNumber + 1;
  s.params = params;
  // The defaults are in place first, so any memory whose state file is missing or unreadable keeps
  // its default image.
  s.memory = UnitMemory::Defaults();
  s.memory.Load(stateDir_, s.number, faults_.noCard);
  LoadParams(params, s.memory.current);
  // The key is the unit's address, so the SimUnit must stay where it is for as long as its frames
  // are handled. Adding the same unit again replaces its state.
  states_[&unit] = std::move(s);
}

// Returns nullptr for a unit that was never added.
UnitMemory* SimTransfer::MemoryOf(const SimUnit& unit) {
  auto it = states_.find(&unit);
  return it == states_.end() ? nullptr : &it->second.memory;
}

bool SimTransfer::OnFrame(const SimUnit& unit, std::span<const uint8_t> frame) {
  auto it = states_.find(&unit);
  // Frames shorter than 9 bytes are rejected before the command byte and the kind byte at index 7
  // are read. The four transfer commands return true even when their handler ignores the frame.
  if (it == states_.end() || frame.size() < 9) return false;
  State& s = it->second;
  switch (frame[kCommandOffset]) {
    case SYSEX_BLOCK_REQUEST:
      OnBlockRequest(unit, s, frame);
      return true;
    case SYSEX_FILE_REQUEST:
      OnFileRequest(unit, s, frame);
      return true;
    case SYSEX_FILE_ANNOUNCE:
      OnFileAnnounce(unit, s, frame);
      return true;
    case SYSEX_DATA_BLOCK:
      OnDataBlock(unit, s, frame);
      return true;
    default:
      return false;
  }
}

void SimTransfer::Serve(const SimUnit& unit, const std::vector<uint8_t>& image, int kind,
                        int block) {
  // The checks run in this order: out-of-range blocks are never sent, then stopAfterBlock silences
  // every later block, then the drop and checksum faults apply. For example, with stopAfterBlock 2
  // blocks 0 to 2 are served and block 3 onward gets no answer.
  if (image.empty() || block < 0 || block >= static_cast<int>(BlockCount(image.size()))) return;
  if (faults_.stopAfterBlock >= 0 && block > faults_.stopAfterBlock) return;
  if (block == faults_.dropBlock) {
    // The drop fault fires only once, so when the editor asks for the block again it is answered.
    faults_.dropBlock = -1;
    return;
  }
  std::vector<uint8_t> f =
      DataBlockFrame(image, kind, DeviceByte(unit.deviceNumber), static_cast<unsigned>(block));
  if (block == faults_.badChecksum) {
    faults_.badChecksum = -1;
    // The second-to-last byte is the checksum (see kDataBlockOverhead). Flipping its low bit once
    // makes the receiver ask again, and the resent block is correct.
    f[f.size() - 2] ^= 0x01;
  }
  line_.Send(f);
}

void SimTransfer::OnBlockRequest(const SimUnit& unit, State& s, std::span<const uint8_t> frame) {
  // A block request is exactly 11 bytes: the kind at index 7 and a 14-bit block number joined from
  // indices 8 and 9.
  if (frame.size() != 11) return;
  const int kind = frame[7], block = Join14(frame[8], frame[9]);
  if (kind == kKindSet) {
    // Only block 0 refreshes the set, so every later block is cut from the same image as the
    // first.
    if (block == 0) RefreshCurrent(s);  // a served set carries the parameters as they are now
    Serve(unit, s.memory.current, kind, block);
  } else if (kind == kKindBank) {
    // A file request serves block 0 of the card itself and sets servingCard, so the following
    // requests for blocks 1 and up go to the card. A plain request for block 0 switches back to
    // the internal bank. Kinds other than set and bank are not served.
    if (block == 0) s.servingCard = false;  // a block request starts the internal bank
    if (s.servingCard) {
      if (s.memory.card) Serve(unit, *s.memory.card, kind, block);
    } else {
      Serve(unit, s.memory.internal, kind, block);
    }
  }
}

void SimTransfer::OnFileRequest(const SimUnit& unit, State& s, std::span<const uint8_t> frame) {
  // No card: the unit keeps quiet and the editor's timer tells the user.
  if (frame[7] != kKindBank || !s.memory.card) return;
  s.servingCard = true;
  Serve(unit, *s.memory.card, kKindBank, 0);
}

void SimTransfer::OnFileAnnounce(const SimUnit& unit, State& s, std::span<const uint8_t> frame) {
  if (frame[7] != kKindBank || !s.memory.card) return;
  // Marks the next received bank image for the card, and resets expected so the transfer must
  // begin at block 0.
  s.incomingCard = true;
  s.expected = 0;
  const uint8_t dev = DeviceByte(unit.deviceNumber);
  // The reply is either the full request carrying a name, or the short nine-byte frame written out
  // here, which ends right after the kind byte.
  if (faults_.fullFileRequest)
    line_.Send(MakeFileRequest(dev, kKindBank, "PRESETS"));
  else
    line_.Send(std::vector<uint8_t>{0xF0, 0x7D, 0x00, 0x00, dev, 0x0E, SYSEX_FILE_REQUEST,
                                    kKindBank, 0xF7});
}

void SimTransfer::OnDataBlock(const SimUnit& unit, State& s, std::span<const uint8_t> frame) {
  // Index 8 must hold 1, otherwise the frame is ignored. The 14-bit total and block number follow
  // at indices 9 to 12, and the data starts at index 13.
  if (frame.size() < kDataBlockOverhead || frame[8] != 1) return;
  const int kind = frame[7];
  const int total = Join14(frame[9], frame[10]), block = Join14(frame[11], frame[12]);
  const size_t n = frame.size() - kDataBlockOverhead;
  // A data part larger than one block of the stream, or a total of zero or less, drops the frame.
  if (n > kBlockStreamBytes || total <= 0) return;
  // Block 0 always starts a new image and throws away anything half received.
  if (block == 0) {
    s.stream.clear();
    s.expected = 0;
  }
  // Blocks out of order are ignored. After the last block expected is -1, so only a new block 0 is
  // accepted until then.
  if (block != s.expected) return;
  const auto data = frame.subspan(13, n);
  const uint8_t dev = DeviceByte(unit.deviceNumber);
  if (BlockChecksum(data) != frame[13 + n]) {
    line_.Send(MakeBlockRequest(dev, kind, block));  // the same block again
    return;
  }
  s.stream.insert(s.stream.end(), data.begin(), data.end());
  // With a total of 3, blocks 0 and 1 each ask for the next block and block 2 completes the image.
  // With stopAfterBlock 1, block 1 is kept and expected becomes 2, but block 2 is never asked for.
  if (block < total - 1) {
    s.expected = block + 1;
    if (faults_.stopAfterBlock >= 0 && block >= faults_.stopAfterBlock) return;
    line_.Send(MakeBlockRequest(dev, kind, block + 1));
    return;
  }
  s.expected = -1;
  unsigned size = static_cast<unsigned>(s.stream.size());
  // Decoding shrinks the stream in place and sets size to the decoded length. On failure nothing
  // is kept and the raw stream stays until the next block 0.
  if (DecodeStreamInPlace(s.stream, size) != 0) {
    std::cerr << "korvan-sim: unit " << s.number << ": a received image does not decode\n";
    return;
  }
  // Only the first size bytes, the decoded part, are handed on.
  Keep(s, kind, std::vector<uint8_t>(s.stream.begin(), s.stream.begin() + size));
}

// Each code matches UnitMemory::PathOf: 4 is the current set, 8 the program, 1 the card and 2 the
// internal bank. Any kind that is not a set or a program is stored as a bank.
void SimTransfer::Keep(State& s, int kind, std::vector<uint8_t> image) {
  int code = 0;
  if (kind == kKindSet) {
    code = 4;
    s.memory.current = std::move(image);
    // A received set replaces any pending parameter changes, and the live parameters are then
    // loaded from it.
    s.currentUnsaved = false;
    LoadParams(s.params, s.memory.current);
  } else if (kind == kKindProgram) {
    code = 8;
    s.memory.firmware = std::move(image);
  } else if (s.incomingCard) {
    code = 1;
    s.memory.card = std::move(image);
  } else {
    code = 2;
    s.memory.internal = std::move(image);
  }
  // The card mark is cleared after every image, so a bank received without a new announce goes to
  // the internal bank.
  s.incomingCard = false;
  std::string error;
  if (!s.memory.Save(stateDir_, s.number, code, error))
    std::cerr << "korvan-sim: " << error << '\n';
}

}  // namespace korvan::sim
