#pragma once
// Who may talk to the remote control: the listen address, the networks allowed to send, and
// the default that keeps a server on another address closed to the world.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace korvan::remote {

// An IPv4 address (host byte order) and a UDP port.
struct Endpoint {
  uint32_t address = 0;
  uint16_t port = 0;
  bool operator==(const Endpoint&) const = default;
  auto operator<=>(const Endpoint&) const = default;
};

inline constexpr uint32_t kLoopback = 0x7F000001;  // 127.0.0.1, the safe default
inline constexpr uint16_t kDefaultPort = 9000;

std::string AddressText(uint32_t address);
std::string EndpointText(const Endpoint& e);  // "127.0.0.1:9000"
std::optional<uint32_t> ParseAddress(const std::string& text);
// "ADDR:PORT" (PORT 1..65535, or 0 for any free port when anyPort); false with a sentence in
// error.
bool ParseEndpoint(const std::string& text, Endpoint& e, std::string& error, bool anyPort = false);

struct Network {
  uint32_t base = 0;
  int prefix = 32;  // 0..32
  bool Contains(uint32_t address) const;
  bool operator==(const Network&) const = default;
};
std::string NetworkText(const Network& n);  // "127.0.0.0/8"
// "ADDR/PREFIX" or a single "ADDR" (/32); host bits are cleared.
bool ParseNetwork(const std::string& text, Network& n, std::string& error);

// Loopback, the private ranges and link-local addresses.
bool IsPrivate(uint32_t address);

// The networks a server listening on listen lets in. The default address (127.0.0.1) lets in
// only this machine. Any other address lets in the allow networks when some are given;
// otherwise its own subnet when it is private (prefix: the interface's netmask, 24 when no
// interface carries the address) and nothing more than this machine when it is public.
std::vector<Network> AllowedNetworks(uint32_t listen, const std::vector<Network>& allow,
                                     std::optional<int> interfacePrefix);
// The prefix of the netmask of the local interface that carries address, if any.
std::optional<int> InterfacePrefix(uint32_t address);

}  // namespace korvan::remote
