#include "remote/osc_network.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>

#include <charconv>

namespace korvan::remote {
namespace {

// A prefix of 0 is special-cased, because shifting a 32-bit value by 32 is undefined. For example,
// 24 gives 0xFFFFFF00.
uint32_t Mask(int prefix) {
  return prefix <= 0 ? 0 : ~uint32_t{0} << (32 - prefix);
}

bool ToInt(const std::string& text, int& v) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // Empty text, trailing characters and values that do not fit in int are all rejected: "80x"
  // fails.
  return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

std::string AddressText(uint32_t address) {
  return std::to_string(address >> 24) + '.' + std::to_string((address >> 16) & 0xFF) + '.' +
         std::to_string((address >> 8) & 0xFF) + '.' + std::to_string(address & 0xFF);
}

std::string EndpointText(const Endpoint& e) {
  return AddressText(e.address) + ':' + std::to_string(e.port);
}

std::optional<uint32_t> ParseAddress(const std::string& text) {
  // "localhost" is the only name accepted; anything else has to be a dotted IPv4 address. ntohl
  // turns the result into host byte order.
  if (text == "localhost") return kLoopback;
  in_addr a{};
  if (::inet_pton(AF_INET, text.c_str(), &a) != 1) return std::nullopt;
  return ntohl(a.s_addr);
}

bool ParseEndpoint(const std::string& text, Endpoint& e, std::string& error, bool anyPort) {
  // The text is split at the last colon. Text without a colon has no address and fails before the
  // port is read. Port 0 passes only with anyPort.
  const size_t colon = text.rfind(':');
  int port = 0;
  const auto address =
      colon == std::string::npos ? std::nullopt : ParseAddress(text.substr(0, colon));
  if (!address || !ToInt(text.substr(colon + 1), port) || port < (anyPort ? 0 : 1) ||
      port > 65535) {
    error = "\"" + text + "\" is not ADDRESS:PORT (an IPv4 address and a port 1..65535)";
    return false;
  }
  e = {*address, static_cast<uint16_t>(port)};
  return true;
}

bool Network::Contains(uint32_t address) const {
  // With prefix 0 every address matches.
  return (address & Mask(prefix)) == (base & Mask(prefix));
}

std::string NetworkText(const Network& n) {
  return AddressText(n.base) + '/' + std::to_string(n.prefix);
}

bool ParseNetwork(const std::string& text, Network& n, std::string& error) {
  const size_t slash = text.find('/');
  // Without a slash, the whole text is the address and the prefix stays 32.
  int prefix = 32;
  const auto address = ParseAddress(text.substr(0, slash));
  if (!address || (slash != std::string::npos &&
                   (!ToInt(text.substr(slash + 1), prefix) || prefix < 0 || prefix > 32))) {
    error = "\"" + text + "\" is not a network ADDRESS/PREFIX (an IPv4 address, a prefix 0..32)";
    return false;
  }
  n = {*address & Mask(prefix), prefix};
  return true;
}

bool IsPrivate(uint32_t address) {
  static const Network kPrivate[] = {
      {0x7F000000, 8},   // loopback
      {0x0A000000, 8},   // 10/8
      {0xAC100000, 12},  // 172.16/12
      {0xC0A80000, 16},  // 192.168/16
      {0xA9FE0000, 16},  // link-local
  };
  for (const Network& n : kPrivate)
    if (n.Contains(address)) return true;
  return false;
}

std::vector<Network> AllowedNetworks(uint32_t listen, const std::vector<Network>& allow,
                                     std::optional<int> interfacePrefix) {
  // Loopback /32 always comes first. A loopback listener adds only the allow list.
  std::vector<Network> out{{kLoopback, 32}};
  if (listen == kLoopback) {
    out.insert(out.end(), allow.begin(), allow.end());
    return out;
  }
  if (!allow.empty()) {
    out.insert(out.end(), allow.begin(), allow.end());
  } else if (listen != 0 && IsPrivate(listen)) {
    const int prefix = interfacePrefix.value_or(24);
    out.push_back({listen & Mask(prefix), prefix});
  }
  return out;
}

std::optional<int> InterfacePrefix(uint32_t address) {
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return std::nullopt;
  std::optional<int> prefix;
  for (const ifaddrs* i = list; i; i = i->ifa_next) {
    if (!i->ifa_addr || !i->ifa_netmask || i->ifa_addr->sa_family != AF_INET) continue;
    const uint32_t a = ntohl(reinterpret_cast<const sockaddr_in*>(i->ifa_addr)->sin_addr.s_addr);
    const uint32_t m = ntohl(reinterpret_cast<const sockaddr_in*>(i->ifa_netmask)->sin_addr.s_addr);
    const Network n{a & m, __builtin_popcount(m)};
    if (n.Contains(address)) {
      prefix = n.prefix;
      break;
    }
  }
  ::freeifaddrs(list);
  return prefix;
}

}  // namespace korvan::remote
