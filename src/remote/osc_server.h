#pragma once
// The remote control's UDP face: one socket read when the event loop reports it readable,
// the allow-list, the flood limit, subscriptions with the changes and meters they are sent,
// and one log line per client and per refusal. Everything runs on the loop's thread.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/fd_watcher.h"
#include "core/scheduler.h"
#include "link/status_monitor.h"
#include "remote/osc_network.h"
#include "remote/osc_packet.h"

namespace korvan {
class Editor;
}

namespace korvan::remote {

class OscServer {
 public:
  static constexpr int kMessagesPerSecond = 200;  // from one client; the rest are dropped
  static constexpr int kSubscriptionMs = 10000;   // a subscription not renewed lapses
  static constexpr int kMeterIntervalMs = 100;    // at most 10 meter messages a second
  static constexpr int kWatchMs = 40;             // how often the model is compared for changes
  static constexpr int kReadsPerWake = 256;       // datagrams taken before the loop runs on
  static constexpr size_t kMaxClients = 256;

  // editor, scheduler and watcher (null: the caller calls ReadPending itself) must outlive the
  // server; log takes the lines about clients and refusals.
  OscServer(Editor& editor, Scheduler& scheduler, FdWatcher* watcher,
            std::function<void(const std::string&)> log);
  ~OscServer();
  OscServer(const OscServer&) = delete;
  OscServer& operator=(const OscServer&) = delete;

  // Binds listen (port 0: any free port) and lets in the networks AllowedNetworks gives for it
  // and allow. False with a sentence in error.
  bool Start(const Endpoint& listen, const std::vector<Network>& allow, std::string& error);
  void Stop();
  bool Running() const { return fd_ >= 0; }
  int Fd() const { return fd_; }
  // The address and port bound (the port chosen when 0 was asked).
  Endpoint Bound() const { return bound_; }
  const std::vector<Network>& Allowed() const { return allowed_; }

  // Takes the datagrams waiting on the socket (at most kReadsPerWake).
  void ReadPending();
  // One datagram from a sender, as the socket gives it (the tests and the fuzzer feed these).
  void TakeDatagram(const Endpoint& from, std::span<const uint8_t> bytes, size_t wireSize);

  int Subscribers() const;
  // Runs with the number of subscribers whenever it changes (the window's status bar).
  void SetOnSubscribersChanged(std::function<void(int)> f) { onSubscribers_ = std::move(f); }
  // Every datagram the server sent, for tests that read no socket (null: none kept).
  void SetSendHook(std::function<void(const Endpoint&, std::span<const uint8_t>)> f) {
    sendHook_ = std::move(f);
  }

 private:
  struct Client {
    bool logged = false;
    bool allowed = false;
    int64_t lastSeenMs = 0;
    int64_t windowStartMs = -1;  // the flood limit's one-second window
    int inWindow = 0;
    bool floodReported = false;
    int64_t subscribedUntilMs = -1;  // -1: not subscribed
    int64_t lastMetersMs = -1000000;
  };

  Client& ClientOf(const Endpoint& from);
  void Reply(const Endpoint& to, const OscMessage& m);
  void Refuse(const Endpoint& to, const std::string& what, const std::string& sentence);
  void Run(const Endpoint& from, Client& client, const OscMessage& m);
  void Watch();
  void OnReport(const StatusReport& r);
  void SubscribersMayHaveChanged();
  void Snapshot(std::vector<int>& values) const;

  Editor& editor_;
  Scheduler& scheduler_;
  FdWatcher* watcher_;
  std::function<void(const std::string&)> log_;
  std::function<void(int)> onSubscribers_;
  std::function<void(const Endpoint&, std::span<const uint8_t>)> sendHook_;
  std::function<void(const StatusReport&)> previousReportListener_;
  std::unique_ptr<Timer> watchTimer_;
  int fd_ = -1;
  Endpoint bound_;
  std::vector<Network> allowed_;
  std::map<Endpoint, Client> clients_;
  std::vector<int> shown_;  // every control's value as the subscribers last heard it
  int subscribers_ = 0;
};

}  // namespace korvan::remote
