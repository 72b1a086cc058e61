/*
 * Runs the OSC remote control over one non-blocking IPv4 UDP socket. ReadPending drains datagrams
 * into TakeDatagram, which finds or creates the sender's Client record and checks it against the
 * allow-list and the per-second budget. It then decodes the packet and hands each message to Run,
 * which executes it through RunCommand, sends the replies and updates the sender's subscription.
 * Subscriptions drive two push paths: the periodic timer calls Watch, which diffs every control
 * value against shown_ and sends one param message per change, and the status report listener
 * sends meters. subscribers_ changes only in SubscribersMayHaveChanged, which also starts and
 * stops that timer.
 */
#include "remote/osc_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "editor/editor.h"
#include "remote/remote_commands.h"

namespace korvan::remote {
namespace {

// Endpoint keeps the address and port in host order; they are converted to network order here, and
// ReadPending converts back.
sockaddr_in SocketAddress(const Endpoint& e) {
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_addr.s_addr = htonl(e.address);
  sa.sin_port = htons(e.port);
  return sa;
}

// Joins the allowed networks with commas for the start log line; an empty list gives an empty
// string.
std::string NetworksText(const std::vector<Network>& networks) {
  std::string out;
  for (const Network& n : networks) out += (out.empty() ? "" : ", ") + NetworkText(n);
  return out;
}

}  // namespace

OscServer::OscServer(Editor& editor, Scheduler& scheduler, FdWatcher* watcher,
                     std::function<void(const std::string&)> log)
    : editor_(editor), scheduler_(scheduler), watcher_(watcher), log_(std::move(log)) {
  // Started when the subscriber count leaves zero and stopped when it returns to zero, both in
  // SubscribersMayHaveChanged.
  watchTimer_ = scheduler_.CreateTimer(TimerKind::Periodic, [this] { Watch(); });
  // The listener already installed is kept and called first from the new one, and the destructor
  // puts it back, so the server never cuts it off.
  previousReportListener_ = editor_.status().ReportListener();
  editor_.status().SetReportListener([this](const StatusReport& r) {
    if (previousReportListener_) previousReportListener_(r);
    OnReport(r);
  });
}

OscServer::~OscServer() {
  Stop();
  // Must be restored because the installed lambda captures this.
  editor_.status().SetReportListener(previousReportListener_);
}

bool OscServer::Start(const Endpoint& listen, const std::vector<Network>& allow,
                      std::string& error) {
  // Closes any socket already open and forgets all clients before binding again.
  Stop();
  const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    error = std::string("cannot open a UDP socket: ") + std::strerror(errno);
    return false;
  }
  const sockaddr_in sa = SocketAddress(listen);
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&sa), sizeof sa) != 0) {
    error = "cannot listen on " + EndpointText(listen) + ": " + std::strerror(errno);
    ::close(fd);
    return false;
  }
  sockaddr_in got{};
  socklen_t len = sizeof got;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&got), &len);
  fd_ = fd;
  bound_ = {listen.address, ntohs(got.sin_port)};
  // For a loopback listen address no interface prefix is passed; otherwise InterfacePrefix of that
  // address is passed to AllowedNetworks along with allow.
  allowed_ =
      AllowedNetworks(listen.address, allow,
                      listen.address == kLoopback ? std::nullopt : InterfacePrefix(listen.address));
  if (watcher_) watcher_->WatchReadable(fd_, [this] { ReadPending(); });
  log_("OSC: listening on " + EndpointText(bound_) + ", open to " + NetworksText(allowed_));
  return true;
}

void OscServer::Stop() {
  if (fd_ < 0) return;
  if (watcher_) watcher_->Unwatch(fd_);
  ::close(fd_);
  fd_ = -1;
  // Dropping every client ends every subscription, so the recount below stops the watch timer if
  // anyone was subscribed.
  clients_.clear();
  SubscribersMayHaveChanged();
  log_("OSC: stopped");
}

void OscServer::ReadPending() {
  // Reused across calls on the same thread; 64 KiB holds any UDP payload.
  static thread_local std::vector<uint8_t> buffer(65536);
  for (int k = 0; k < kReadsPerWake && fd_ >= 0; ++k) {
    sockaddr_in sa{};
    socklen_t len = sizeof sa;
    // With MSG_TRUNC, n is the datagram's full length even if the buffer held less; TakeDatagram
    // compares it with the bytes kept to catch truncation.
    const ssize_t n = ::recvfrom(fd_, buffer.data(), buffer.size(), MSG_TRUNC | MSG_DONTWAIT,
                                 reinterpret_cast<sockaddr*>(&sa), &len);
    if (n < 0) {
      // An earlier reply's port unreachable comes back as an error here: read on.
      if (errno == EINTR || errno == ECONNREFUSED) continue;
      break;
    }
    if (sa.sin_family != AF_INET) continue;
    const size_t wire = static_cast<size_t>(n);
    TakeDatagram({ntohl(sa.sin_addr.s_addr), ntohs(sa.sin_port)},
                 std::span<const uint8_t>(buffer.data(), std::min(wire, buffer.size())), wire);
  }
}

// The allow-list is checked only when a record is created, so a client keeps its verdict until
// Stop clears the map.
OscServer::Client& OscServer::ClientOf(const Endpoint& from) {
  auto it = clients_.find(from);
  if (it != clients_.end()) return it->second;
  // E.g. with a subscriber last seen at 5 ms and a non-subscriber at 900 ms, the non-subscriber is
  // evicted; between two of the same kind, the smaller lastSeenMs goes.
  if (clients_.size() >= kMaxClients) {
    // The one heard from longest ago makes room; a subscriber only when all are.
    auto oldest = clients_.end();
    for (auto c = clients_.begin(); c != clients_.end(); ++c) {
      const bool sub = c->second.subscribedUntilMs >= 0;
      const bool oldSub = oldest != clients_.end() && oldest->second.subscribedUntilMs >= 0;
      if (oldest == clients_.end() || (oldSub && !sub) ||
          (sub == oldSub && c->second.lastSeenMs < oldest->second.lastSeenMs))
        oldest = c;
    }
    clients_.erase(oldest);
    // Evicting a subscriber changes the count, which may stop the timer.
    SubscribersMayHaveChanged();
  }
  // operator[] default-constructs the record: not logged, no flood window, not subscribed.
  Client& c = clients_[from];
  c.allowed = std::any_of(allowed_.begin(), allowed_.end(),
                          [&](const Network& n) { return n.Contains(from.address); });
  return c;
}

// wireSize is the datagram's length on the wire; bytes is shorter when the datagram did not fit
// the read buffer.
void OscServer::TakeDatagram(const Endpoint& from, std::span<const uint8_t> bytes,
                             size_t wireSize) {
  Client& client = ClientOf(from);
  const int64_t now = scheduler_.NowMs();
  // Refused senders are stamped too, so they age like any other client for eviction.
  client.lastSeenMs = now;
  if (!client.logged) {
    client.logged = true;
    log_(client.allowed ? "OSC: client " + EndpointText(from)
                        : "OSC: refused " + EndpointText(from) + ": not in the allowed networks");
  }
  // Nothing goes back to a sender that is not let in.
  if (!client.allowed) return;

  std::vector<OscMessage> messages;
  std::string error;
  // A truncated datagram is not decoded; it gets the same oversize sentence DecodePacket uses.
  const bool decoded = wireSize == bytes.size()
                           ? DecodePacket(bytes, messages, error)
                           : (error = "OSC packet too large: " + std::to_string(wireSize) +
                                      " bytes (at most " + std::to_string(kMaxPacketBytes) + ").",
                              false);
  // Fixed one-second windows: the first datagram, or one arriving 1000 ms or more after the window
  // opened, starts a new window.
  if (client.windowStartMs < 0 || now - client.windowStartMs >= 1000) {
    client.windowStartMs = now;
    client.inWindow = 0;
    client.floodReported = false;
  }
  // A packet costs its message count, at least one, so malformed or empty packets still spend
  // budget. With 195 already used, a bundle of 6 messages makes 201 > 200 and is dropped whole.
  const int count = std::max<int>(1, static_cast<int>(messages.size()));
  if (client.inWindow + count > kMessagesPerSecond) {
    // Pinning the count at the limit makes every later packet in this window fail the test as
    // well.
    client.inWindow = kMessagesPerSecond;
    if (!client.floodReported) {
      client.floodReported = true;
      Refuse(from, "flood",
             "More than " + std::to_string(kMessagesPerSecond) +
                 " messages a second: the rest of this second's are dropped.");
    }
    return;
  }
  client.inWindow += count;
  // Decode failures are counted before being refused, so a stream of malformed packets is also
  // held to the limit.
  if (!decoded) {
    Refuse(from, "packet", error);
    return;
  }
  for (const OscMessage& m : messages) Run(from, client, m);
  // Sends changes these messages made right away instead of waiting up to kWatchMs; Watch also
  // expires lapsed subscriptions.
  if (subscribers_ > 0) Watch();
}

void OscServer::Run(const Endpoint& from, Client& client, const OscMessage& m) {
  const CommandResult r = RunCommand(editor_, m);
  using Sub = CommandResult::Subscription;
  if (r.subscription == Sub::Subscribe) {
    // Only a client's first subscribe logs and flushes; a renewal just moves the deadline to now +
    // kSubscriptionMs.
    if (client.subscribedUntilMs < 0) {
      log_("OSC: " + EndpointText(from) + " subscribed");
      // Changes made before this subscription are not news to it.
      if (subscribers_ > 0) Watch();
    }
    client.subscribedUntilMs = scheduler_.NowMs() + kSubscriptionMs;
    // For the first subscriber overall, the recount snapshots the model into shown_ and starts the
    // timer.
    SubscribersMayHaveChanged();
  } else if (r.subscription == Sub::Unsubscribe && client.subscribedUntilMs >= 0) {
    client.subscribedUntilMs = -1;
    log_("OSC: " + EndpointText(from) + " unsubscribed");
    SubscribersMayHaveChanged();
  }
  for (const OscMessage& reply : r.replies) Reply(from, reply);
  // A command can yield replies and an error at once; both are sent, replies first.
  if (!r.error.empty()) Refuse(from, m.path, r.error);
}

void OscServer::Reply(const Endpoint& to, const OscMessage& m) {
  const std::vector<uint8_t> bytes = EncodeMessage(m);
  // The hook sees every encoding, empty ones included, whether or not the socket is open.
  if (sendHook_) sendHook_(to, bytes);
  if (fd_ < 0 || bytes.empty()) return;
  const sockaddr_in sa = SocketAddress(to);
  // A full send buffer drops the reply, as the network may: the loop never waits for a client.
  (void)::sendto(fd_, bytes.data(), bytes.size(), MSG_DONTWAIT,
                 reinterpret_cast<const sockaddr*>(&sa), sizeof sa);
}

void OscServer::Refuse(const Endpoint& to, const std::string& what, const std::string& sentence) {
  log_("OSC: " + EndpointText(to) + " " + what + " refused: " + sentence);
  // The error reply has one string argument: the same sentence that was logged.
  Reply(to, {"/korvan/error", {Str(sentence)}});
}

int OscServer::Subscribers() const {
  return subscribers_;
}

void OscServer::SubscribersMayHaveChanged() {
  const int n = static_cast<int>(std::count_if(
      clients_.begin(), clients_.end(), [](auto& c) { return c.second.subscribedUntilMs >= 0; }));
  if (n == subscribers_) return;
  // Moving from zero to some subscribers takes a fresh baseline, so only later changes are sent.
  if (subscribers_ == 0) {
    Snapshot(shown_);
    watchTimer_->Start(kWatchMs);
  }
  subscribers_ = n;
  if (n == 0) watchTimer_->Stop();
  if (onSubscribers_) onSubscribers_(n);
}

// Values are appended module by module in control order; Watch walks the same order to index
// shown_.
void OscServer::Snapshot(std::vector<int>& values) const {
  values.clear();
  const Model& model = editor_.model();
  for (int modix = 0; modix < kModuleCount; ++modix)
    for (const MCtrl& c : model.Module(modix).controls) values.push_back(c.value);
}

// Called by the timer, after each handled packet and before a new subscription takes effect.
void OscServer::Watch() {
  const int64_t now = scheduler_.NowMs();
  bool lapsed = false;
  for (auto& [who, c] : clients_) {
    // Subscribed at 1000 ms and not renewed, a client lapses at the first Watch at or after 11000
    // ms.
    if (c.subscribedUntilMs >= 0 && now >= c.subscribedUntilMs) {
      c.subscribedUntilMs = -1;
      lapsed = true;
      log_("OSC: " + EndpointText(who) + " subscription lapsed");
    }
  }
  if (lapsed) SubscribersMayHaveChanged();
  if (subscribers_ == 0) return;
  std::vector<int> now_values;
  Snapshot(now_values);
  const Model& model = editor_.model();
  size_t k = 0;
  std::vector<OscMessage> changes;
  for (int modix = 0; modix < kModuleCount; ++modix)
    for (const MCtrl& c : model.Module(modix).controls) {
      // Controls with maxStep 0 are never pushed, matching Lookup, which treats them as absent.
      if (k < shown_.size() && shown_[k] != now_values[k] && c.maxStep > 0)
        changes.push_back(ParamMessage(editor_, modix, c.mcix));
      ++k;
    }
  // Replaced whole each run, so each change is sent once.
  shown_ = std::move(now_values);
  for (const auto& [who, c] : clients_)
    if (c.subscribedUntilMs >= 0)
      for (const OscMessage& m : changes) Reply(who, m);
}

// Builds one meter message of 15 ints per report; each subscriber gets it at most once per
// kMeterIntervalMs, tracked by its own lastMetersMs.
void OscServer::OnReport(const StatusReport& r) {
  if (subscribers_ == 0) return;
  const int64_t now = scheduler_.NowMs();
  OscMessage meters{"/korvan/meters", {}};
  // The first nine ints are the low three bits of report values 0 to 8; the next six are 1 or 0
  // from bit 0x20 of report values 3 to 8.
  for (int k = 0; k < 9; ++k) meters.args.push_back(Int(r[k] & 7));
  for (int k = 0; k < 6; ++k) meters.args.push_back(Int((r[3 + k] & 0x20) ? 1 : 0));
  for (auto& [who, c] : clients_) {
    // lastMetersMs starts at -1000000, so a new subscriber's first report always passes this test.
    if (c.subscribedUntilMs < 0 || now - c.lastMetersMs < kMeterIntervalMs) continue;
    c.lastMetersMs = now;
    Reply(who, meters);
  }
}

}  // namespace korvan::remote
