#include "link/net_port.h"

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace korvan {
namespace {

// Telnet (RFC 854) and its COM port option (RFC 2217).
constexpr uint8_t kIac = 255, kDont = 254, kDo = 253, kWont = 252, kWill = 251, kSb = 250,
                  kSe = 240;
constexpr uint8_t kOptBinary = 0, kOptSga = 3, kOptComPort = 44;
constexpr uint8_t kSetBaud = 1, kSetDataSize = 2, kSetParity = 3, kSetStopSize = 4, kSetControl = 5;
constexpr uint8_t kServerOffset = 100;  // the gateway answers command c with c + 100
constexpr uint8_t kParityNone = 1, kStopOne = 1, kNoFlowControl = 1;

int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

const char* const kUsage =
    " is not a network line: write rfc2217://HOST:PORT or tcp://HOST:PORT (HOST a name, an "
    "IPv4 address or an IPv6 address in brackets, PORT 1..65535)";

}  // namespace

bool IsNetUrl(const std::string& name) {
  const std::string l = Lower(name.substr(0, 10));
  return l.rfind("rfc2217://", 0) == 0 || l.rfind("tcp://", 0) == 0;
}

std::optional<NetAddress> ParseNetUrl(const std::string& url, std::string& error) {
  error = "'" + url + "'" + kUsage;
  if (!IsNetUrl(url)) return std::nullopt;
  NetAddress a;
  a.url = url;
  a.rfc2217 = Lower(url.substr(0, 4)) == "rfc2";
  const std::string rest = url.substr(a.rfc2217 ? 10 : 6);
  size_t colon;
  if (!rest.empty() && rest[0] == '[') {
    const size_t close = rest.find(']');
    if (close == std::string::npos || close + 1 >= rest.size() || rest[close + 1] != ':')
      return std::nullopt;
    a.host = rest.substr(1, close - 1);
    if (a.host.find(':') == std::string::npos) return std::nullopt;
    colon = close + 1;
  } else {
    colon = rest.find(':');
    if (colon == std::string::npos || rest.find(':', colon + 1) != std::string::npos)
      return std::nullopt;
    a.host = rest.substr(0, colon);
  }
  if (a.host.empty() || std::any_of(a.host.begin(), a.host.end(), [](char c) {
        return std::isspace(static_cast<unsigned char>(c)) || c == '/';
      }))
    return std::nullopt;
  const std::string digits = rest.substr(colon + 1);
  if (digits.empty() || digits.size() > 5 ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  a.port = std::stoi(digits);
  if (a.port < 1 || a.port > 65535) return std::nullopt;
  error.clear();
  return a;
}

// What the device and its thread share. The thread holds it as long as it runs, so a device
// closed while a name is still being looked up does not wait for the look-up.
struct NetPortDevice::Link {
  enum class State { Connecting, Up, Down };

  NetAddress address;
  int stopFd = -1;   // readable once the device is closed
  int innerFd = -1;  // the thread's end of the socket pair

  mutable std::mutex mutex;
  std::condition_variable changed;
  State state = State::Connecting;
  std::string fault;
  bool stopping = false;
  bool started = false;
  int sock = -1;  // the gateway's socket; set under mutex, closed by the thread at its end

  std::mutex sendMutex;  // data and Telnet answers leave whole

  // The Telnet side, used by the thread only.
  enum class Rx { Data, Iac, Option, Sb, SbIac } rx = Rx::Data;
  uint8_t command = 0;
  std::vector<uint8_t> sb;
  bool us[256] = {};     // options enabled on our side
  bool him[256] = {};    // on the gateway's
  bool asked[256] = {};  // WILL sent by us and not yet answered
  bool comPortRefused = false;
  bool comPortAccepted = false;
  bool closedEarly = false;
  int confirmed = 0;  // bit c: the gateway answered setting c with the value asked
  int wrong = 0;      // bit c: it answered with another value

  ~Link() {
    if (sock >= 0) ::close(sock);
    if (innerFd >= 0) ::close(innerFd);
    if (stopFd >= 0) ::close(stopFd);
  }

  std::string Where() const {
    return address.host.find(':') != std::string::npos
               ? "[" + address.host + "]:" + std::to_string(address.port)
               : address.host + ":" + std::to_string(address.port);
  }

  bool Stopping() const {
    std::lock_guard lock(mutex);
    return stopping;
  }

  void Fail(std::string why) {
    std::lock_guard lock(mutex);
    if (state == State::Down) return;
    if (!stopping) fault = std::move(why);
    state = State::Down;
    changed.notify_all();
  }

  // Sends all of bytes on the gateway's socket within deadline (ms on NowMs' clock).
  bool Send(const uint8_t* data, size_t count, int64_t deadline) {
    std::lock_guard lock(sendMutex);
    size_t done = 0;
    while (done < count) {
      const ssize_t w = ::send(sock, data + done, count - done, MSG_NOSIGNAL | MSG_DONTWAIT);
      if (w > 0) {
        done += static_cast<size_t>(w);
        continue;
      }
      if (w < 0 && errno != EAGAIN && errno != EINTR) return false;
      const int64_t left = deadline - NowMs();
      if (left <= 0) return false;
      pollfd p{sock, POLLOUT, 0};
      ::poll(&p, 1, static_cast<int>(left));
    }
    return true;
  }

  void SendCommand(uint8_t cmd, uint8_t option) {
    const uint8_t f[] = {kIac, cmd, option};
    Send(f, sizeof f, NowMs() + 1000);
  }

  void SendComPort(uint8_t cmd, const std::vector<uint8_t>& value) {
    std::vector<uint8_t> f = {kIac, kSb, kOptComPort, cmd};
    for (uint8_t b : value) {
      f.push_back(b);
      if (b == kIac) f.push_back(kIac);
    }
    f.push_back(kIac);
    f.push_back(kSe);
    Send(f.data(), f.size(), NowMs() + 1000);
  }

  static constexpr int kAttempts = 3;
  static constexpr int kRetryMs = 200;
  // How long a new connection is watched for the gateway hanging up at once.
  static constexpr int kSettleMs = 100;

  bool Connect();
  // The Telnet options and the line settings; false (the fault given) when they fail, or with
  // closedEarly when the gateway hung up meanwhile.
  bool SetUpLine();
  bool Settle();
  // Back to before Connect, for another attempt.
  void Reset();
  // Reads what the gateway sent into out (Telnet removed); false when the connection is over.
  bool Receive(std::vector<uint8_t>& out);
  void Decode(const uint8_t* data, size_t n, std::vector<uint8_t>& out);
  void OnOption(uint8_t cmd, uint8_t option);
  void OnSubnegotiation();
  // Waits up to ms for the gateway's socket to be readable; false when stopped.
  bool WaitReadable(int ms, bool& readable);
  bool Deliver(const std::vector<uint8_t>& bytes);
  void Run();
};

bool NetPortDevice::Link::Connect() {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* list = nullptr;
  const std::string service = std::to_string(address.port);
  const int rc = ::getaddrinfo(address.host.c_str(), service.c_str(), &hints, &list);
  if (rc != 0 || !list) {
    Fail("The name " + address.host + " does not resolve.");
    return false;
  }
  const int64_t deadline = NowMs() + kConnectTimeoutMs;
  bool refused = false, timedOut = false;
  int lastError = 0;
  for (addrinfo* ai = list; ai && !Stopping(); ai = ai->ai_next) {
    const int s =
        ::socket(ai->ai_family, ai->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, ai->ai_protocol);
    if (s < 0) {
      lastError = errno;
      continue;
    }
    int err = ::connect(s, ai->ai_addr, ai->ai_addrlen) == 0 ? 0 : errno;
    if (err == EINPROGRESS) {
      pollfd p[2] = {{s, POLLOUT, 0}, {stopFd, POLLIN, 0}};
      const int64_t left = deadline - NowMs();
      const int r = left > 0 ? ::poll(p, 2, static_cast<int>(left)) : 0;
      if (r <= 0 || !(p[0].revents & (POLLOUT | POLLERR | POLLHUP))) {
        ::close(s);
        timedOut = r == 0 || left <= 0;
        if (timedOut) break;
        continue;
      }
      socklen_t len = sizeof err;
      if (::getsockopt(s, SOL_SOCKET, SO_ERROR, &err, &len) != 0) err = errno;
    }
    if (err != 0) {
      ::close(s);
      refused |= err == ECONNREFUSED;
      lastError = err;
      continue;
    }
    const int one = 1;
    ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    ::freeaddrinfo(list);
    std::lock_guard lock(mutex);
    sock = s;
    if (stopping) ::shutdown(s, SHUT_RDWR);
    return true;
  }
  ::freeaddrinfo(list);
  if (refused)
    Fail(Where() + " refused the connection.");
  else if (timedOut)
    Fail("Nothing answered at " + Where() + " within " + std::to_string(kConnectTimeoutMs / 1000) +
         " s.");
  else
    Fail("Cannot connect to " + Where() + ": " + std::strerror(lastError) + ".");
  return false;
}

bool NetPortDevice::Link::WaitReadable(int ms, bool& readable) {
  pollfd p[2] = {{sock, POLLIN, 0}, {stopFd, POLLIN, 0}};
  const int r = ::poll(p, 2, ms);
  if (p[1].revents) return false;
  readable = r > 0 && p[0].revents != 0;
  return true;
}

bool NetPortDevice::Link::Receive(std::vector<uint8_t>& out) {
  uint8_t buf[4096];
  const ssize_t n = ::recv(sock, buf, sizeof buf, MSG_DONTWAIT);
  if (n > 0) {
    if (address.rfc2217)
      Decode(buf, static_cast<size_t>(n), out);
    else
      out.insert(out.end(), buf, buf + n);
    return true;
  }
  return n < 0 && (errno == EAGAIN || errno == EINTR);
}

void NetPortDevice::Link::Decode(const uint8_t* data, size_t n, std::vector<uint8_t>& out) {
  for (size_t i = 0; i < n; ++i) {
    const uint8_t b = data[i];
    switch (rx) {
      case Rx::Data:
        if (b == kIac)
          rx = Rx::Iac;
        else
          out.push_back(b);
        break;
      case Rx::Iac:
        if (b == kIac) {
          out.push_back(b);  // an escaped 0xFF
          rx = Rx::Data;
        } else if (b >= kWill && b <= kDont) {
          command = b;
          rx = Rx::Option;
        } else if (b == kSb) {
          sb.clear();
          rx = Rx::Sb;
        } else {
          rx = Rx::Data;  // NOP, GA and the like carry nothing for us
        }
        break;
      case Rx::Option:
        OnOption(command, b);
        rx = Rx::Data;
        break;
      case Rx::Sb:
        if (b == kIac)
          rx = Rx::SbIac;
        else if (sb.size() < 64)
          sb.push_back(b);
        break;
      case Rx::SbIac:
        if (b == kSe) {
          OnSubnegotiation();
          rx = Rx::Data;
        } else if (b == kIac) {
          if (sb.size() < 64) sb.push_back(b);
          rx = Rx::Sb;
        } else {
          rx = Rx::Data;
        }
        break;
    }
  }
}

void NetPortDevice::Link::OnOption(uint8_t cmd, uint8_t option) {
  const bool ours = option == kOptBinary || option == kOptSga || option == kOptComPort;
  const bool theirs = option == kOptBinary || option == kOptSga;
  switch (cmd) {
    case kDo:
      if (option == kOptComPort) comPortAccepted = true;
      if (!ours) {
        SendCommand(kWont, option);
      } else if (!us[option]) {
        us[option] = true;
        if (!asked[option]) SendCommand(kWill, option);
      }
      asked[option] = false;
      break;
    case kDont:
      if (option == kOptComPort) comPortRefused = true;
      if (us[option]) {
        us[option] = false;
        SendCommand(kWont, option);
      }
      asked[option] = false;
      break;
    case kWill:
      if (!theirs) {
        SendCommand(kDont, option);
      } else if (!him[option]) {
        him[option] = true;
        SendCommand(kDo, option);
      }
      break;
    case kWont:
      if (him[option]) {
        him[option] = false;
        SendCommand(kDont, option);
      }
      break;
    default:
      break;
  }
}

void NetPortDevice::Link::OnSubnegotiation() {
  if (sb.size() < 3 || sb[0] != kOptComPort || sb[1] <= kServerOffset) return;
  const int c = sb[1] - kServerOffset;
  bool ok;
  switch (c) {
    case kSetBaud:
      ok = sb.size() >= 6 && ((uint32_t{sb[2]} << 24) | (uint32_t{sb[3]} << 16) |
                              (uint32_t{sb[4]} << 8) | sb[5]) == static_cast<uint32_t>(kBaud);
      break;
    case kSetDataSize:
      ok = sb[2] == 8;
      break;
    case kSetParity:
      ok = sb[2] == kParityNone;
      break;
    case kSetStopSize:
      ok = sb[2] == kStopOne;
      break;
    default:
      return;  // line and modem state notices, flow control: nothing to check
  }
  (ok ? confirmed : wrong) |= 1 << c;
}

bool NetPortDevice::Link::Deliver(const std::vector<uint8_t>& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t w = ::send(innerFd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (w > 0)
      done += static_cast<size_t>(w);
    else if (w < 0 && errno != EINTR)
      return false;  // the device is closed
  }
  return true;
}

bool NetPortDevice::Link::SetUpLine() {
  const std::string refused = "The gateway at " + Where() +
                              " refused the line settings (38400 baud, 8 data bits, no parity, "
                              "1 stop bit).";
  // Binary both ways (no CR/NUL stuffing), no go-aheads, and the COM port option.
  for (uint8_t o : {kOptBinary, kOptSga, kOptComPort}) {
    asked[o] = true;
    SendCommand(kWill, o);
  }
  for (uint8_t o : {kOptBinary, kOptSga}) {
    him[o] = true;
    SendCommand(kDo, o);
  }
  const int64_t deadline = NowMs() + kSetupTimeoutMs;
  constexpr int kAll =
      (1 << kSetBaud) | (1 << kSetDataSize) | (1 << kSetParity) | (1 << kSetStopSize);
  bool settingsSent = false;
  std::vector<uint8_t> data;
  while (confirmed != kAll) {
    if (comPortRefused || wrong != 0) {
      Fail(refused);
      return false;
    }
    if (comPortAccepted && !settingsSent) {
      settingsSent = true;
      SendComPort(kSetBaud, {0, 0, kBaud >> 8 & 0xFF, kBaud & 0xFF});
      SendComPort(kSetDataSize, {8});
      SendComPort(kSetParity, {kParityNone});
      SendComPort(kSetStopSize, {kStopOne});
      SendComPort(kSetControl, {kNoFlowControl});
    }
    const int64_t left = deadline - NowMs();
    if (left <= 0) {
      Fail("The gateway at " + Where() +
           " did not confirm the line settings (38400 baud, 8 data bits, no parity, 1 stop "
           "bit): is it an RFC 2217 gateway?");
      return false;
    }
    bool readable = false;
    if (!WaitReadable(static_cast<int>(left), readable)) return false;
    if (!readable) continue;
    if (!Receive(data)) {
      closedEarly = true;
      return false;
    }
  }
  // Whatever came from the line meanwhile is the line's.
  return data.empty() || Deliver(data);
}

bool NetPortDevice::Link::Settle() {
  // The whole time, also once something came: a gateway that turns a client away may say why
  // in plain text before it hangs up, and that text is not the line's.
  const int64_t deadline = NowMs() + kSettleMs;
  std::vector<uint8_t> data;
  for (int64_t left = kSettleMs; left > 0; left = deadline - NowMs()) {
    bool readable = false;
    if (!WaitReadable(static_cast<int>(left), readable)) return false;
    if (readable && !Receive(data)) {
      closedEarly = true;
      return false;
    }
  }
  return data.empty() || Deliver(data);
}

void NetPortDevice::Link::Reset() {
  {
    std::lock_guard lock(mutex);
    if (sock >= 0) ::close(sock);
    sock = -1;
  }
  rx = Rx::Data;
  std::fill(std::begin(us), std::end(us), false);
  std::fill(std::begin(him), std::end(him), false);
  std::fill(std::begin(asked), std::end(asked), false);
  comPortRefused = comPortAccepted = closedEarly = false;
  confirmed = wrong = 0;
}

void NetPortDevice::Link::Run() {
  // A gateway that serves one client at a time may still be letting go of the line of the
  // connection before (closed a moment ago by this editor): it accepts, then hangs up. That is
  // tried again a few times before it counts as a fault.
  for (int attempt = 1;; ++attempt) {
    if (!Connect()) {
      ::shutdown(innerFd, SHUT_RDWR);
      return;
    }
    // Also after an RFC 2217 set-up: a gateway may confirm the settings before it finds that
    // it cannot open its line, and then hang up.
    if ((!address.rfc2217 || SetUpLine()) && Settle()) break;
    if (!closedEarly || attempt == kAttempts) {
      if (closedEarly) Fail("The gateway at " + Where() + " closed the connection.");
      Fail("");
      ::shutdown(innerFd, SHUT_RDWR);
      return;
    }
    Reset();
    pollfd p{stopFd, POLLIN, 0};
    ::poll(&p, 1, kRetryMs);
    if (Stopping()) {
      Fail("");
      ::shutdown(innerFd, SHUT_RDWR);
      return;
    }
  }
  {
    std::lock_guard lock(mutex);
    if (state == State::Connecting) state = State::Up;
    changed.notify_all();
  }
  std::vector<uint8_t> data;
  for (;;) {
    bool readable = false;
    if (!WaitReadable(-1, readable)) break;
    if (!readable) continue;
    data.clear();
    if (!Receive(data)) {
      Fail("The connection to " + Where() + " was lost.");
      break;
    }
    if (!data.empty() && !Deliver(data)) break;
  }
  Fail("");
  // The device's end reads as hung up once what was delivered has been read.
  ::shutdown(innerFd, SHUT_RDWR);
}

std::unique_ptr<NetPortDevice> NetPortDevice::Open(const NetAddress& address) {
  int pair[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) return nullptr;
  const int stop = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (stop < 0) {
    ::close(pair[0]);
    ::close(pair[1]);
    return nullptr;
  }
  auto link = std::make_shared<Link>();
  link->address = address;
  link->stopFd = stop;
  link->innerFd = pair[1];
  int on = 1;
  ::ioctl(pair[0], FIONBIO, &on);
  return std::unique_ptr<NetPortDevice>(new NetPortDevice(std::move(link), pair[0]));
}

NetPortDevice::~NetPortDevice() {
  {
    std::lock_guard lock(link_->mutex);
    link_->stopping = true;
    // The gateway sees the connection end now, not when the thread gets round to it: one that
    // takes a single client at a time is free for the next open at once.
    if (link_->sock >= 0) ::shutdown(link_->sock, SHUT_RDWR);
    link_->changed.notify_all();
  }
  const uint64_t one = 1;
  (void)!::write(link_->stopFd, &one, sizeof one);
  ::close(fd_);
}

int NetPortDevice::BytesWaiting() {
  int n = 0;
  if (::ioctl(fd_, FIONREAD, &n) == 0 && n > 0) return n;
  pollfd p{fd_, POLLIN, 0};
  if (::poll(&p, 1, 0) > 0) {
    if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) return -1;
    if (p.revents & POLLIN) return 1;  // let the read tell data from the end
  }
  return 0;
}

int NetPortDevice::Read(uint8_t* data, size_t max) {
  if (max == 0) return 0;
  const ssize_t r = ::read(fd_, data, max);
  if (r > 0) return static_cast<int>(r);
  if (r == 0) return -1;
  return errno == EAGAIN || errno == EINTR ? 0 : -1;
}

bool NetPortDevice::Write(const uint8_t* data, size_t count, int timeoutMs) {
  Link& l = *link_;
  {
    std::unique_lock lock(l.mutex);
    // The connection is made for the first frame: a port opened only to see whether it opens
    // (the scan of the COM list) costs the gateway nothing.
    if (!l.started) {
      l.started = true;
      std::thread([link = link_] { link->Run(); }).detach();
    }
    // Bounded by the write's own time-out, so that closing the port is held no longer than by
    // a stuck local line; a frame written while a slow gateway connects is then lost, as on a
    // line that does not take it.
    l.changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                       [&] { return l.state != Link::State::Connecting || l.stopping; });
    if (l.state != Link::State::Up || l.stopping) return false;
  }
  std::vector<uint8_t> out;
  out.reserve(count + 8);
  for (size_t i = 0; i < count; ++i) {
    out.push_back(data[i]);
    if (l.address.rfc2217 && data[i] == kIac) out.push_back(kIac);
  }
  const auto start = std::chrono::steady_clock::now();
  if (!l.Send(out.data(), out.size(), NowMs() + timeoutMs)) return false;
  // Held for the bytes' time on the gateway's line (10 bits a byte), as a port's write is: the
  // caller's pacing and "sent" mean what they mean on a local port.
  const auto lineTime = std::chrono::microseconds(static_cast<int64_t>(count) * 10'000'000 / kBaud);
  std::unique_lock lock(l.mutex);
  l.changed.wait_until(lock, start + lineTime, [&] { return l.stopping; });
  return true;
}

bool NetPortDevice::Connecting() const {
  std::lock_guard lock(link_->mutex);
  return link_->state == Link::State::Connecting;
}

std::string NetPortDevice::Fault() const {
  std::lock_guard lock(link_->mutex);
  return link_->fault;
}

}  // namespace korvan
