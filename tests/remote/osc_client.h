#pragma once
// A UDP client on a loopback address for the remote control's tests: sends OSC messages or raw
// packets and collects the decoded replies.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "remote/osc_network.h"
#include "remote/osc_packet.h"

namespace korvan::test {

class OscClient {
 public:
  // Binds address (127.x.y.z) on any free port.
  explicit OscClient(uint32_t address = remote::kLoopback) {
    fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(address);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
    socklen_t len = sizeof sa;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&sa), &len);
    self_ = {address, ntohs(sa.sin_port)};
  }
  ~OscClient() { ::close(fd_); }
  OscClient(const OscClient&) = delete;
  OscClient& operator=(const OscClient&) = delete;

  const remote::Endpoint& Self() const { return self_; }

  void SendRaw(const remote::Endpoint& to, std::span<const uint8_t> bytes) {
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(to.address);
    sa.sin_port = htons(to.port);
    ::sendto(fd_, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
  }
  void Send(const remote::Endpoint& to, const remote::OscMessage& m) {
    SendRaw(to, remote::EncodeMessage(m));
  }

  // Every reply that has arrived (waiting at most waitMs for the first).
  std::vector<remote::OscMessage> Replies(int waitMs = 0) {
    std::vector<remote::OscMessage> out;
    std::vector<uint8_t> buf(65536);
    pollfd p{fd_, POLLIN, 0};
    if (waitMs > 0 && ::poll(&p, 1, waitMs) <= 0) return out;
    for (;;) {
      const ssize_t n = ::recv(fd_, buf.data(), buf.size(), MSG_DONTWAIT);
      if (n < 0) break;
      std::vector<remote::OscMessage> ms;
      std::string error;
      if (remote::DecodePacket(std::span<const uint8_t>(buf.data(), static_cast<size_t>(n)), ms,
                               error))
        out.insert(out.end(), ms.begin(), ms.end());
    }
    return out;
  }

 private:
  int fd_ = -1;
  remote::Endpoint self_;
};

// Waits (at most 2 s) until fd is readable.
inline bool WaitReadable(int fd) {
  pollfd p{fd, POLLIN, 0};
  return ::poll(&p, 1, 2000) > 0;
}

}  // namespace korvan::test
