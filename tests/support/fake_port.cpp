/*
 * Plays a serial port in memory: each FakePortDevice call reads or changes the state of the
 * FakePortSystem that opened it, which holds the input queue, the hang-up and slow-line flags and
 * the records of events and writes. Open hands out a device only when the port is present, not
 * rejecting and no other device is open. The destructor undoes the open count and records the
 * close. Writes, Record and ReleaseLine share one mutex and condition variable, so a write blocked
 * on a held line and a test in WaitForEvent both wake on each new record or release.
 */
#include "support/fake_port.h"

#include <algorithm>
#include <chrono>

namespace korvan::test {

FakePortDevice::~FakePortDevice() {
  --system_.openNow;
  system_.Record("close " + std::to_string(number_));
}

int FakePortDevice::BytesWaiting() {
  if (system_.hungUp) return -1;
  // Reports at most maxRead bytes, so a test with a small maxRead makes the editor see one frame
  // in several pieces. It returns -1 once hungUp is set.
  return static_cast<int>(std::min(system_.input.size(), system_.maxRead));
}

int FakePortDevice::Read(uint8_t* data, size_t max) {
  if (system_.hungUp) return -1;
  // Takes the smallest of the caller's room, the queued bytes and maxRead. For example, max 64
  // with 10 bytes queued and maxRead 4 takes 4 bytes and leaves 6.
  const size_t n = std::min({max, system_.input.size(), system_.maxRead});
  std::copy_n(system_.input.begin(), n, data);
  system_.input.erase(system_.input.begin(), system_.input.begin() + n);
  return static_cast<int>(n);
}

bool FakePortDevice::Write(const uint8_t* data, size_t count, int timeoutMs) {
  FakePortSystem& s = system_;
  std::unique_lock lock(s.mutex_);
  // The write is recorded, and waiters woken, before any wait, so a test can see "write N" while
  // the line is still held.
  s.events.push_back("write " + std::to_string(count));
  s.writeTimeouts.push_back(timeoutMs);
  s.changed_.notify_all();
  // A held line gives up after the time-out, as a real one does.
  if (!s.changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return !s.held_; }))
    return false;
  // Hang-up is checked after the wait, so a write that was held and then hung up returns false and
  // adds nothing to writes, though its event stays.
  if (s.hungUp) return false;
  s.writes.emplace_back(data, data + count);
  return true;
}

bool FakePortDevice::WriteWaits() const {
  return system_.slowLine;
}

void FakePortDevice::SetRts(bool raised) {
  system_.Record(raised ? "rts 1" : "rts 0");
}

void FakePortSystem::Record(std::string event) {
  std::lock_guard lock(mutex_);
  events.push_back(std::move(event));
  changed_.notify_all();
}

void FakePortSystem::HoldLine() {
  std::lock_guard lock(mutex_);
  held_ = true;
}

void FakePortSystem::ReleaseLine() {
  std::lock_guard lock(mutex_);
  held_ = false;
  // Without this notify, a write waiting on the held line would sleep through to its time-out.
  changed_.notify_all();
}

bool FakePortSystem::WaitForEvent(const std::string& event, int limitMs) {
  std::unique_lock lock(mutex_);
  // The predicate searches the whole list, so an event recorded before this call returns true at
  // once.
  return changed_.wait_for(lock, std::chrono::milliseconds(limitMs), [&] {
    return std::find(events.begin(), events.end(), event) != events.end();
  });
}

std::vector<std::string> FakePortSystem::Events() const {
  std::lock_guard lock(mutex_);
  return events;
}

std::vector<std::vector<uint8_t>> FakePortSystem::Writes() const {
  std::lock_guard lock(mutex_);
  return writes;
}

std::unique_ptr<PortDevice> FakePortSystem::Open(int portNumber) {
  // Only one device may be open at a time: while openNow is above 0, a second Open gets nullptr.
  if (!present.contains(portNumber) || openNow > 0) return nullptr;
  if (rejecting.contains(portNumber)) return nullptr;  // released at once
  // openCount counts successful opens only; absent and rejecting ports leave it unchanged.
  ++openCount;
  ++openNow;
  Record("open " + std::to_string(portNumber));
  return std::make_unique<FakePortDevice>(*this, portNumber);
}

}  // namespace korvan::test
