#pragma once
// The bytes of a session file: a header (whether the editor ended cleanly, when the state was
// taken), tagged sections of any bytes, and a closing checksum over everything before it, so a
// file cut short or damaged anywhere never reads as a session.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace korvan {

struct SessionFile {
  bool clean = false;
  int64_t savedAt = 0;  // seconds since 1970 (wall clock)
  // Sections in file order: a four-letter tag and its bytes. Tags a reader does not know are
  // kept and skipped, so a newer editor's parts do not make a session unreadable.
  std::vector<std::pair<std::string, std::vector<uint8_t>>> sections;

  const std::vector<uint8_t>* Find(const std::string& tag) const;
};

std::vector<uint8_t> EncodeSession(const SessionFile& file);
// nullopt (why says what is wrong, as a sentence's end) when bytes are not one whole session.
std::optional<SessionFile> DecodeSession(std::span<const uint8_t> bytes, std::string& why);

uint32_t Crc32(std::span<const uint8_t> bytes);

}  // namespace korvan
