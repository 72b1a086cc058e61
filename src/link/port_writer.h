#pragma once
// The writer thread of an open port whose writes wait for the line: frames leave in the order
// queued, RTS is raised before each one's first byte and dropped 5 ms after the last byte of
// back-to-back frames has left. The user-interface thread only queues frames and reads the
// writer's state; nothing is called back.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

#include "link/port_device.h"

namespace korvan {

class PortWriter {
 public:
  // A write of n bytes gives up after writeTimeoutMs + n ms.
  PortWriter(PortDevice& device, int rtsHoldMs, int writeTimeoutMs);
  // Finish().
  ~PortWriter();
  PortWriter(const PortWriter&) = delete;
  PortWriter& operator=(const PortWriter&) = delete;

  void Queue(std::span<const uint8_t> frame);
  // Waits until every queued frame has left the line or failed, at most limitMs. False when
  // frames are still queued then.
  bool WaitSent(int limitMs);
  // Frames queued or being written.
  size_t Pending() const;
  // Writes that timed out or failed since the writer started.
  uint64_t Failures() const;
  // Ends the thread after what is queued has gone out. A line that stops moving does not hold
  // it up: a write that fails meanwhile drops the rest, and so does the end of one write
  // time-out plus 1 ms per queued byte (the frame on the line then ends by its own time-out).
  void Finish();

 private:
  void Run();
  void DropQueue();
  bool Idle() const { return queue_.empty() && !writing_; }

  PortDevice& device_;
  const int rtsHoldMs_;
  const int writeTimeoutMs_;

  // One lock for the queue, the write in progress and the RTS hold: the hold's test for a next
  // frame and its lowering of RTS are one step with respect to Queue.
  mutable std::mutex mutex_;
  std::condition_variable wake_;  // the writer: a frame was queued, or Finish
  std::condition_variable idle_;  // WaitSent and Finish: the queue ran empty
  std::deque<std::vector<uint8_t>> queue_;
  size_t pendingBytes_ = 0;  // queued and being written
  bool writing_ = false;
  bool finishing_ = false;
  uint64_t failures_ = 0;
  std::thread thread_;
};

}  // namespace korvan
