#pragma once
// A port system that counts the bytes written to and read from the ports it opens, for the
// transfer commands' --stats line.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "link/port_device.h"

namespace korvan::tool {

struct ByteCounts {
  uint64_t sent = 0;
  uint64_t received = 0;
};

class CountingPortSystem : public PortSystem {
 public:
  explicit CountingPortSystem(PortSystem& inner) : inner_(inner) {}
  std::unique_ptr<PortDevice> Open(int portNumber) override;
  std::unique_ptr<PortDevice> OpenLine(const std::string& name) override;
  ByteCounts Counts() const { return {sent_.load(), received_.load()}; }

 private:
  std::unique_ptr<PortDevice> Counted(std::unique_ptr<PortDevice> device);

  PortSystem& inner_;
  // Bytes sent are counted on the port's writer thread.
  std::atomic<uint64_t> sent_{0}, received_{0};
};

}  // namespace korvan::tool
