#pragma once
// The one COM port of the editor: which port to use and which answered the scan, opening and
// closing, RTS-keyed writes, the deferred write of variable-size frames, and the receive buffer
// with the triggers of the receive tick (CommTimer every 50 ms, and readiness of the port).

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "core/fd_watcher.h"
#include "core/scheduler.h"
#include "link/net_lines.h"
#include "link/port_device.h"
#include "link/port_writer.h"
#include "link/texter.h"

namespace korvan {

// Bytes received and not yet consumed. data[start] is the 0xF0 of an unfinished frame, or
// start == fill == 0.
struct ReceiveBuffer {
  static constexpr unsigned kSize = 5120;
  static constexpr unsigned kRefillLimit = 4096;
  std::vector<uint8_t> data = std::vector<uint8_t>(kSize);
  unsigned fill = 0;
  unsigned start = 0;
};

class SerialPort {
 public:
  static constexpr int kCommIntervalMs = 50;
  static constexpr int kRtsHoldMs = 5;
  static constexpr int kWriteTimeoutMs = 1000;  // plus 1 ms per byte

  // watcher may be null: the receive tick then runs on CommTimer alone.
  SerialPort(PortSystem& system, Scheduler& scheduler, Texter& log, FdWatcher* watcher);
  ~SerialPort();
  SerialPort(const SerialPort&) = delete;
  SerialPort& operator=(const SerialPort&) = delete;

  int portNumber = 0;        // COM port to use, 1..16, or a network line 17..; 0 = none chosen
  uint32_t presentMask = 0;  // bit n-1: COM n answered a scan
  int openedPort = 0;        // the port last opened with success
  // The network lines the user named: port numbers kComPortCount + 1, + 2, ... in this order.
  std::vector<NetLine> netLines;

  // Tries COM 1..16; adds "COM n" for each that opens to box (kept sorted as text).
  void ScanPorts(std::vector<std::string>& box);
  // True when the port is open (opening portNumber if needed).
  bool OpenPort();
  // Frames still queued go out first (bounded: see PortWriter::Finish).
  void ClosePort();
  // The line hung up under a read (a cable or an adapter gone): the port is closed, then the
  // hang-up handler runs.
  void HungUp();
  void SetHangUpHandler(std::function<void()> f) { onHangUp_ = std::move(f); }
  bool IsOpen() const { return device_ != nullptr; }
  // True while the open line is still being set up (a network line connecting).
  bool Connecting() const { return device_ && device_->Connecting(); }
  // Why the line failed or went (a network line's fault sentence), also once it is closed;
  // "" when it has not, the port was opened again since, or the line does not say.
  std::string LineFault() const;

  // Writes a whole frame with RTS raised; RTS drops 5 ms after the last of back-to-back writes.
  // On a port whose writes wait for the line the frame is queued for the port's writer thread
  // and the call returns at once; frames leave in the order written. Returns -1 (nothing sent)
  // when the port is closed, else 1.
  int WriteFrame(std::span<const uint8_t> frame);
  // Waits, running nothing else, until every frame written has left the line (or failed), at
  // most limitMs: for a program that ends right after sending. False when frames are still
  // queued then.
  bool WaitSent(int limitMs);
  // Frames written that have not left the line yet.
  size_t FramesQueued() const;
  // Writes that timed out or failed (the line hung up) since the port object was made.
  uint64_t FailedWrites() const;
  // The deferred write: a buffer of exactly size bytes to fill, then sent by SendPreparedFrame.
  uint8_t* PrepareFrame(size_t size);
  void SendPreparedFrame();

  // The receive side, for the parser. Null when closed.
  ReceiveBuffer* Buffer() { return buffer_.get(); }
  PortDevice* Device() { return device_.get(); }
  // Counts opens: a tick that sees it change knows the port was closed under it.
  uint64_t Generation() const { return generation_; }

  // What the triggers run (the receive tick). Both triggers are suspended while it runs.
  void SetTickHandler(std::function<void()> tick) { tick_ = std::move(tick); }
  // Runs one tick now, as the triggers do.
  void RunTick();

  bool CommTimerRunning() const { return commTimer_->Running(); }

 private:
  void Arm();
  void Disarm();
  void LowerRtsUnlessBusy();

  PortSystem& system_;
  Texter& log_;
  FdWatcher* watcher_;
  std::unique_ptr<PortDevice> device_;
  std::unique_ptr<PortWriter> writer_;  // ends before device_ is released
  std::unique_ptr<ReceiveBuffer> buffer_;
  std::unique_ptr<ReceiveBuffer> retiredBuffer_;  // closed during a tick, freed after it
  std::unique_ptr<Timer> commTimer_;
  std::unique_ptr<Timer> rtsTimer_;
  std::function<void()> tick_;
  std::function<void()> onHangUp_;
  std::vector<uint8_t> pendingFrame_;
  std::string lineFault_;
  uint64_t generation_ = 0;
  uint64_t failedWrites_ = 0;  // of closed writers and of writes made by the caller
  int watchedFd_ = -1;
  bool inTick_ = false;

  // Writes made by the caller (a device whose writes return at once): the RTS timer's test of
  // writeBusy and its lowering of RTS are one step with respect to a write raising it, as the
  // timer may be backed by another thread.
  std::mutex rtsMutex_;
  bool writeBusy_ = false;
};

}  // namespace korvan
