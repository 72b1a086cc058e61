#pragma once
// A unit's line reached through an Ethernet-serial gateway: "rfc2217://HOST:PORT" (Telnet with
// the COM port option: the line is set to 38400 8N1 through the gateway) or "tcp://HOST:PORT"
// (raw bytes, the gateway sets up its line itself). To the layers above it is one more port.
//
// Opening never waits: with the first frame written, a thread of the device resolves the name,
// connects (3 s at most) and sets the line up, then carries what the gateway sends into a local
// socket pair whose end is the descriptor the event loop watches. Writes go to the gateway's socket
// from the port's writer thread and are held for their bytes' time on the line, as a real port
// holds them. A failure (or the connection dropping) reads as a hang-up, with its sentence in
// Fault().

#include <memory>
#include <optional>
#include <string>

#include "link/port_device.h"

namespace korvan {

struct NetAddress {
  bool rfc2217 = true;  // else raw TCP
  std::string host;     // a name, an IPv4 address, or an IPv6 address without its brackets
  int port = 0;         // 1..65535
  std::string url;      // as written
};

// True when name is written as a network line (rfc2217:// or tcp://), valid or not.
bool IsNetUrl(const std::string& name);
// The address of a network line; nullopt with a usage sentence in error when url is not one.
std::optional<NetAddress> ParseNetUrl(const std::string& url, std::string& error);

class NetPortDevice : public PortDevice {
 public:
  static constexpr int kConnectTimeoutMs = 3000;
  // How long a gateway has to confirm the line settings once connected.
  static constexpr int kSetupTimeoutMs = 3000;
  static constexpr int kBaud = 38400;

  // Starts connecting; null only when the local resources cannot be had.
  static std::unique_ptr<NetPortDevice> Open(const NetAddress& address);
  ~NetPortDevice() override;
  NetPortDevice(const NetPortDevice&) = delete;
  NetPortDevice& operator=(const NetPortDevice&) = delete;

  int Fd() const override { return fd_; }
  int BytesWaiting() override;
  int Read(uint8_t* data, size_t max) override;
  // Waits for the connection first, within timeoutMs.
  bool Write(const uint8_t* data, size_t count, int timeoutMs) override;
  // The gateway switches an RS-485 line's direction itself: RTS does not travel.
  void SetRts(bool) override {}
  bool Connecting() const override;
  std::string Fault() const override;

  struct Link;

 private:
  NetPortDevice(std::shared_ptr<Link> link, int fd) : link_(std::move(link)), fd_(fd) {}
  std::shared_ptr<Link> link_;  // shared with the device's thread, which may outlive it
  int fd_;
};

}  // namespace korvan
