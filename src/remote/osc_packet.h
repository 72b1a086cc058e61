#pragma once
// OSC 1.0 packets as the remote control reads and writes them: a message or a bundle of them in,
// one message out. The bytes are checked before anything is read from them.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace korvan::remote {

// One argument: its type tag and, for the types the address space uses, its value. Numbers of
// the other numeric tags (h, d) are kept in i and f as well; other tags keep only the tag.
struct OscArg {
  char type = 0;
  int32_t i = 0;
  float f = 0;
  std::string s;
};

struct OscMessage {
  std::string path;
  std::vector<OscArg> args;
  // "iis" for the arguments above.
  std::string Types() const;
};

// The largest packet taken; a bigger one is refused whole.
inline constexpr size_t kMaxPacketBytes = 8192;
// Bundles inside bundles: deeper ones are malformed.
inline constexpr int kMaxBundleDepth = 4;

// Decodes a packet into its messages in order (a bundle's time tag is not waited for). False
// with a sentence in error when the packet is not well-formed OSC; out then holds nothing.
bool DecodePacket(std::span<const uint8_t> data, std::vector<OscMessage>& out, std::string& error);

// The bytes of a message with int ('i'), float ('f') and string ('s') arguments.
std::vector<uint8_t> EncodeMessage(const OscMessage& message);

// Builders for the messages the server sends.
OscArg Int(int32_t v);
OscArg Float(float v);
OscArg Str(std::string v);

}  // namespace korvan::remote
