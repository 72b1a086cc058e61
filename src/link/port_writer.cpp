#include "link/port_writer.h"

#include <chrono>

namespace korvan {

PortWriter::PortWriter(PortDevice& device, int rtsHoldMs, int writeTimeoutMs)
    : device_(device), rtsHoldMs_(rtsHoldMs), writeTimeoutMs_(writeTimeoutMs) {
  thread_ = std::thread([this] { Run(); });
}

PortWriter::~PortWriter() {
  Finish();
}

void PortWriter::Queue(std::span<const uint8_t> frame) {
  std::lock_guard lock(mutex_);
  if (finishing_) return;
  queue_.emplace_back(frame.begin(), frame.end());
  pendingBytes_ += frame.size();
  wake_.notify_one();
}

bool PortWriter::WaitSent(int limitMs) {
  std::unique_lock lock(mutex_);
  return idle_.wait_for(lock, std::chrono::milliseconds(limitMs), [this] { return Idle(); });
}

size_t PortWriter::Pending() const {
  std::lock_guard lock(mutex_);
  return queue_.size() + (writing_ ? 1 : 0);
}

uint64_t PortWriter::Failures() const {
  std::lock_guard lock(mutex_);
  return failures_;
}

void PortWriter::Finish() {
  {
    std::unique_lock lock(mutex_);
    if (!thread_.joinable()) return;
    finishing_ = true;
    wake_.notify_one();
    const auto limit = std::chrono::milliseconds(writeTimeoutMs_ + static_cast<int>(pendingBytes_));
    if (!idle_.wait_for(lock, limit, [this] { return Idle(); })) DropQueue();
  }
  thread_.join();
}

void PortWriter::DropQueue() {
  for (const std::vector<uint8_t>& f : queue_) pendingBytes_ -= f.size();
  queue_.clear();
}

void PortWriter::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return finishing_ || !queue_.empty(); });
    if (queue_.empty()) break;
    const std::vector<uint8_t> frame = std::move(queue_.front());
    queue_.pop_front();
    writing_ = true;
    device_.SetRts(true);
    lock.unlock();
    const bool ok =
        device_.Write(frame.data(), frame.size(), writeTimeoutMs_ + static_cast<int>(frame.size()));
    lock.lock();
    writing_ = false;
    pendingBytes_ -= frame.size();
    if (!ok) {
      ++failures_;
      // Closing: a line that did not take this frame will not take the ones behind it.
      if (finishing_) DropQueue();
    }
    if (!queue_.empty()) continue;  // back-to-back: RTS stays up
    idle_.notify_all();
    // The last byte has left (Write waits for the transmitter): RTS drops after the hold
    // unless another frame comes first. Closing cuts the hold short.
    const bool next = wake_.wait_for(lock, std::chrono::milliseconds(rtsHoldMs_),
                                     [this] { return finishing_ || !queue_.empty(); });
    if (!next || queue_.empty()) device_.SetRts(false);
  }
}

}  // namespace korvan
