#pragma once
// The platform side of the serial port: opening "COM n" (or a line by its name) and the few
// calls made on an open port.
// The real one works over POSIX termios; tests use a fake that records the modem-line calls.
// Write and SetRts may be called from the port's writer thread while the others run on the
// user-interface thread.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace korvan {

class PortDevice {
 public:
  virtual ~PortDevice() = default;
  // The descriptor to watch for readiness; -1 when there is none.
  virtual int Fd() const = 0;
  // Bytes waiting in the input queue; -1 when the line has hung up.
  virtual int BytesWaiting() = 0;
  // Reads at most max bytes without waiting; -1 when the line has hung up.
  virtual int Read(uint8_t* data, size_t max) = 0;
  // Writes all bytes and waits until they have left the port, giving up (and discarding what is
  // still pending) after timeoutMs. False when it gave up or the write failed.
  virtual bool Write(const uint8_t* data, size_t count, int timeoutMs) = 0;
  // True when Write holds the caller for the bytes' time on the line, as a real port does: such a
  // port is written from a thread of its own. A device whose writes return at once is written
  // by the caller.
  virtual bool WriteWaits() const { return true; }
  // Raises or lowers RTS. Ports without modem lines ignore it.
  virtual void SetRts(bool raised) = 0;
  // True while a line that is opened in the background (a network line) is not up yet.
  virtual bool Connecting() const { return false; }
  // Why the line failed or went away, as a sentence; "" when it did not or cannot tell.
  virtual std::string Fault() const { return {}; }
};

class PortSystem {
 public:
  virtual ~PortSystem() = default;
  // Opens COM port n (1..16) exclusively and configures it; null when it is absent, held by
  // another program or rejects the line settings (nothing stays open then).
  virtual std::unique_ptr<PortDevice> Open(int portNumber) = 0;
  // Opens a line by its name (a device path, or a network line's URL); null as Open.
  virtual std::unique_ptr<PortDevice> OpenLine(const std::string&) { return nullptr; }
};

// A machine without serial ports: the editor runs stand-alone.
class NoPortSystem : public PortSystem {
 public:
  std::unique_ptr<PortDevice> Open(int) override { return nullptr; }
};

}  // namespace korvan
