/*
 * Wraps each device opened through CountingPortSystem in a CountingDevice. The wrapper forwards
 * every call to the inner device and adds successful reads and writes to the system's two shared
 * atomic counters.
 */
#include "tool/counting_ports.h"

namespace korvan::tool {
namespace {

// Holds references to the system's counters, so the CountingPortSystem must outlive every device
// it opened.
class CountingDevice : public PortDevice {
 public:
  CountingDevice(std::unique_ptr<PortDevice> inner, std::atomic<uint64_t>& sent,
                 std::atomic<uint64_t>& received)
      : inner_(std::move(inner)), sent_(sent), received_(received) {}
  int Fd() const override { return inner_->Fd(); }
  int BytesWaiting() override { return inner_->BytesWaiting(); }
  int Read(uint8_t* data, size_t max) override {
    const int n = inner_->Read(data, max);
    // Only a positive read count is added. Zero or a negative return leaves the counter alone.
    if (n > 0) received_ += static_cast<uint64_t>(n);
    return n;
  }
  bool Write(const uint8_t* data, size_t count, int timeoutMs) override {
    const bool ok = inner_->Write(data, count, timeoutMs);
    // The whole count is added, and only when the inner Write reports success.
    if (ok) sent_ += count;
    return ok;
  }
  bool WriteWaits() const override { return inner_->WriteWaits(); }
  void SetRts(bool raised) override { inner_->SetRts(raised); }
  bool Connecting() const override { return inner_->Connecting(); }
  std::string Fault() const override { return inner_->Fault(); }

 private:
  std::unique_ptr<PortDevice> inner_;
  std::atomic<uint64_t>& sent_;
  std::atomic<uint64_t>& received_;
};

}  // namespace

std::unique_ptr<PortDevice> CountingPortSystem::Open(int portNumber) {
  return Counted(inner_.Open(portNumber));
}

std::unique_ptr<PortDevice> CountingPortSystem::OpenLine(const std::string& name) {
  return Counted(inner_.OpenLine(name));
}

std::unique_ptr<PortDevice> CountingPortSystem::Counted(std::unique_ptr<PortDevice> device) {
  // A failed open stays a null result instead of a wrapper around nothing.
  if (!device) return nullptr;
  return std::make_unique<CountingDevice>(std::move(device), sent_, received_);
}

}  // namespace korvan::tool
