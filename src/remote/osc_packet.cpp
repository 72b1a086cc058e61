/*
 * Turns received UDP payloads into lists of OscMessage and builds the bytes of outgoing messages,
 * with liblo handling the single-message wire format. DecodePacket enforces the size cap, then
 * DecodeInto walks the packet recursively. A '#bundle' header sends each length-prefixed element
 * back through DecodeInto one level deeper; anything else goes to DecodeMessage. Decoded messages
 * are appended to one output vector in packet order, and any failure leaves a sentence in error
 * and an empty vector. EncodeMessage and the Int, Float and Str builders form the reverse path,
 * for replies.
 */
#include "remote/osc_packet.h"

#include <lo/lo_lowlevel.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace korvan::remote {
namespace {

// Eight bytes including the terminating NUL, compared with memcmp against a packet's first eight
// bytes to tell a bundle from a message.
constexpr char kBundleTag[8] = {'#', 'b', 'u', 'n', 'd', 'l', 'e', '\0'};

// Reads a big-endian 32-bit size byte by byte, so p needs no alignment; bytes 00 00 00 10 give 16.
uint32_t ReadBigEndian32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// Lets MessagePtr free liblo messages on every return path, including the early failures in
// DecodeMessage and EncodeMessage.
struct MessageFree {
  void operator()(lo_message m) const { lo_message_free(m); }
};
using MessagePtr = std::unique_ptr<std::remove_pointer_t<lo_message>, MessageFree>;

// Fills out with the address and arguments of one non-bundle packet; every argument keeps its tag
// even when no value is copied out for it.
bool DecodeMessage(std::span<const uint8_t> data, OscMessage& out, std::string& error) {
  // liblo reads from a buffer it may convert in place: give it a copy of its own.
  std::vector<uint8_t> copy(data.begin(), data.end());
  const char* path = lo_get_path(copy.data(), static_cast<ssize_t>(copy.size()));
  if (!path || path[0] != '/') {
    error = "Malformed OSC packet: no address pattern.";
    return false;
  }
  out.path = path;
  int result = 0;
  // Only the null pointer is checked; the code left in result is not read.
  MessagePtr m(lo_message_deserialise(copy.data(), copy.size(), &result));
  if (!m) {
    error = "Malformed OSC packet: the arguments do not match their type tags.";
    return false;
  }
  const char* types = lo_message_get_types(m.get());
  lo_arg** argv = lo_message_get_argv(m.get());
  const int argc = lo_message_get_argc(m.get());
  out.args.clear();
  // Stops at argc or at the end of the type string, whichever comes first.
  for (int k = 0; k < argc && types && types[k]; ++k) {
    OscArg a;
    a.type = types[k];
    // liblo's arguments are 4-byte aligned, not as aligned as its lo_arg union: copy them out.
    const auto* raw = reinterpret_cast<const unsigned char*>(argv[k]);
    switch (a.type) {
      case LO_INT32:
        std::memcpy(&a.i, raw, sizeof a.i);
        // The int is mirrored into f so the command layer's Number() can read any numeric tag as a
        // float; 7 becomes 7.0f.
        a.f = static_cast<float>(a.i);
        break;
      case LO_FLOAT:
        std::memcpy(&a.f, raw, sizeof a.f);
        break;
      case LO_DOUBLE: {
        double d = 0;
        std::memcpy(&d, raw, sizeof d);
        // Finite doubles are clamped to ±1e30 before narrowing so the float stays finite, e.g.
        // 1e300 becomes 1e30f; NaN and infinities pass through unchanged.
        a.f = static_cast<float>(std::isfinite(d) ? std::clamp(d, -1e30, 1e30) : d);
        break;
      }
      case LO_INT64: {
        int64_t h = 0;
        std::memcpy(&h, raw, sizeof h);
        // A 64-bit int sets only f; i stays 0.
        a.f = static_cast<float>(h);
        break;
      }
      case LO_STRING:
      case LO_SYMBOL:
        // Copied into a std::string because m and copy are released when this function returns.
        a.s = reinterpret_cast<const char*>(raw);
        break;
      default:
        break;
    }
    out.args.push_back(std::move(a));
  }
  return true;
}

// depth counts enclosing bundles, 0 for the top-level packet. Messages are appended as they
// decode, so out may be partly filled when false comes back; DecodePacket clears it.
bool DecodeInto(std::span<const uint8_t> data, int depth, std::vector<OscMessage>& out,
                std::string& error) {
  // Also applies to each bundle element: a zero-length element fails here, and so does a 6-byte
  // one.
  if (data.size() < 4 || data.size() % 4 != 0) {
    error = "Malformed OSC packet: its size is not a multiple of four.";
    return false;
  }
  if (data.size() >= 8 && std::memcmp(data.data(), kBundleTag, 8) == 0) {
    // With kMaxBundleDepth 4, bundles at depths 0 to 3 are opened and a fifth nested bundle is
    // refused.
    if (depth >= kMaxBundleDepth) {
      error = "Malformed OSC packet: bundles nested too deep.";
      return false;
    }
    if (data.size() < 16) {
      error = "Malformed OSC packet: a bundle without its time tag.";
      return false;
    }
    // Skips the 8-byte tag and the 8-byte time tag, which is never read.
    size_t pos = 16;
    while (pos < data.size()) {
      if (data.size() - pos < 4) {
        error = "Malformed OSC packet: a bundle element without its size.";
        return false;
      }
      const uint32_t size = ReadBigEndian32(data.data() + pos);
      pos += 4;
      // The size is compared against the remaining length rather than added to pos, so no large
      // size can overflow; the check above keeps pos within data.size() here.
      if (size > data.size() - pos) {
        error = "Malformed OSC packet: a bundle element runs past the packet's end.";
        return false;
      }
      if (!DecodeInto(data.subspan(pos, size), depth + 1, out, error)) return false;
      pos += size;
    }
    return true;
  }
  OscMessage m;
  if (!DecodeMessage(data, m, error)) return false;
  out.push_back(std::move(m));
  return true;
}

}  // namespace

// An empty args vector gives an empty string; Is() in the command layer compares this whole
// string.
std::string OscMessage::Types() const {
  std::string t;
  for (const OscArg& a : args) t += a.type;
  return t;
}

bool DecodePacket(std::span<const uint8_t> data, std::vector<OscMessage>& out, std::string& error) {
  out.clear();
  if (data.size() > kMaxPacketBytes) {
    error = "OSC packet too large: " + std::to_string(data.size()) + " bytes (at most " +
            std::to_string(kMaxPacketBytes) + ").";
    return false;
  }
  // Clearing again drops messages from earlier bundle elements, so out holds all of the packet's
  // messages or none.
  if (!DecodeInto(data, 0, out, error)) {
    out.clear();
    return false;
  }
  return true;
}

// Any tag other than LO_INT32 and LO_FLOAT is written as a string argument holding s.
std::vector<uint8_t> EncodeMessage(const OscMessage& message) {
  MessagePtr m(lo_message_new());
  // An empty vector signals failure; Reply sends nothing for it.
  if (!m) return {};
  for (const OscArg& a : message.args) {
    switch (a.type) {
      case LO_INT32:
        lo_message_add_int32(m.get(), a.i);
        break;
      case LO_FLOAT:
        lo_message_add_float(m.get(), a.f);
        break;
      default:
        lo_message_add_string(m.get(), a.s.c_str());
        break;
    }
  }
  size_t size = 0;
  // The serialised buffer belongs to the caller: it is copied into the vector and then released
  // with std::free.
  void* bytes = lo_message_serialise(m.get(), message.path.c_str(), nullptr, &size);
  if (!bytes) return {};
  std::vector<uint8_t> out(static_cast<uint8_t*>(bytes), static_cast<uint8_t*>(bytes) + size);
  std::free(bytes);
  return out;
}

OscArg Int(int32_t v) {
  OscArg a;
  a.type = LO_INT32;
  a.i = v;
  return a;
}

OscArg Float(float v) {
  OscArg a;
  a.type = LO_FLOAT;
  a.f = v;
  return a;
}

OscArg Str(std::string v) {
  OscArg a;
  a.type = LO_STRING;
  a.s = std::move(v);
  return a;
}

}  // namespace korvan::remote
