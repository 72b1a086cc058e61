/*
 * Lays out and checks the bytes of a session file. The file starts with an 8-byte magic, a 4-byte
 * clean or dirty word, and the 64-bit save time as two little-endian words. Each section follows
 * as a four-byte tag, a 32-bit little-endian length and its body. The file ends with an "END "
 * section whose 4-byte body is the CRC-32 of every byte before that tag. Decoding walks the same
 * sections, checks each length against the bytes left, and accepts the file only when the end
 * section is exactly last and its checksum matches.
 */
#include "editor/session_file.h"

#include <array>
#include <cstring>

namespace korvan {
namespace {

constexpr char kMagic[8] = {'K', 'V', 'S', 'E', 'S', 'S', 'N', '1'};
// The header takes 20 bytes and the end section 12, so the smallest whole file (one with no
// sections) is 32 bytes.
constexpr size_t kHeaderBytes = 8 + 4 + 8;  // magic, state, time
constexpr char kEndTag[5] = "END ";
constexpr uint32_t kDirty = 0x44524954;  // "DIRT"
constexpr uint32_t kClean = 0x434C454E;  // "CLEN"

constexpr std::array<uint32_t, 256> MakeCrcTable() {
  std::array<uint32_t, 256> t{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    // One bit per step of the reflected CRC-32; the table lets Crc32 handle a whole byte per
    // lookup.
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    t[i] = c;
  }
  return t;
}
constexpr std::array<uint32_t, 256> kCrcTable = MakeCrcTable();

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
uint32_t Get32(std::span<const uint8_t> b, size_t at) {
  return static_cast<uint32_t>(b[at]) | (static_cast<uint32_t>(b[at + 1]) << 8) |
         (static_cast<uint32_t>(b[at + 2]) << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
void PutTag(std::vector<uint8_t>& out, const std::string& tag) {
  // Tags shorter than four characters are padded with spaces, and longer ones are cut to four.
  for (size_t i = 0; i < 4; ++i) out.push_back(i < tag.size() ? static_cast<uint8_t>(tag[i]) : ' ');
}

}  // namespace

const std::vector<uint8_t>* SessionFile::Find(const std::string& tag) const {
  for (const auto& [t, bytes] : sections)
    if (t == tag) return &bytes;
  return nullptr;
}

uint32_t Crc32(std::span<const uint8_t> bytes) {
  uint32_t c = 0xFFFFFFFFu;
  // The register starts all ones and the result is inverted, as in the standard CRC-32.
  for (uint8_t b : bytes) c = kCrcTable[(c ^ b) & 0xFF] ^ (c >> 8);
  return ~c;
}

std::vector<uint8_t> EncodeSession(const SessionFile& file) {
  // Gives the exact size: the header, 8 bytes plus the body for each section, and 12 for the end.
  // For example, one 100-byte section gives 20 + 108 + 12 = 140.
  size_t total = kHeaderBytes + 12;
  for (const auto& s : file.sections) total += 8 + s.second.size();
  std::vector<uint8_t> out;
  out.reserve(total);
  for (char c : kMagic) out.push_back(static_cast<uint8_t>(c));
  Put32(out, file.clean ? kClean : kDirty);
  const auto t = static_cast<uint64_t>(file.savedAt);
  Put32(out, static_cast<uint32_t>(t));
  Put32(out, static_cast<uint32_t>(t >> 32));
  for (const auto& [tag, bytes] : file.sections) {
    PutTag(out, tag);
    Put32(out, static_cast<uint32_t>(bytes.size()));
    out.insert(out.end(), bytes.begin(), bytes.end());
  }
  // The checksum covers the header and all sections, but not the end tag or its length.
  const uint32_t crc = Crc32(out);
  PutTag(out, kEndTag);
  Put32(out, 4);
  Put32(out, crc);
  return out;
}

std::optional<SessionFile> DecodeSession(std::span<const uint8_t> bytes, std::string& why) {
  if (bytes.size() < kHeaderBytes + 12 || std::memcmp(bytes.data(), kMagic, 8) != 0) {
    why = "it is not a session file";
    return std::nullopt;
  }
  const uint32_t state = Get32(bytes, 8);
  if (state != kClean && state != kDirty) {
    why = "its header is damaged";
    return std::nullopt;
  }
  SessionFile file;
  file.clean = state == kClean;
  file.savedAt =
      static_cast<int64_t>(Get32(bytes, 12) | (static_cast<uint64_t>(Get32(bytes, 16)) << 32));
  size_t at = kHeaderBytes;
  while (true) {
    // at never passes the size, because each step adds only a length already checked, so this
    // subtraction cannot wrap.
    if (bytes.size() - at < 8) {
      why = "it ends early";
      return std::nullopt;
    }
    const std::string tag(reinterpret_cast<const char*>(bytes.data() + at), 4);
    const uint32_t length = Get32(bytes, at + 4);
    // Written as a subtraction so that a huge length cannot overflow at + 8 + length.
    if (length > bytes.size() - at - 8) {
      why = "it ends early";
      return std::nullopt;
    }
    if (tag == kEndTag) {
      // The end section must hold exactly four bytes and be the last 12 bytes of the file, so
      // trailing bytes after it are refused as well.
      if (length != 4 || at + 12 != bytes.size() ||
          Get32(bytes, at + 8) != Crc32(bytes.subspan(0, at))) {
        why = "its checksum does not match";
        return std::nullopt;
      }
      return file;
    }
    const auto body = bytes.subspan(at + 8, length);
    // Duplicate tags are all kept in order; Find returns the first one.
    file.sections.emplace_back(tag, std::vector<uint8_t>(body.begin(), body.end()));
    at += 8 + length;
  }
}

}  // namespace korvan
