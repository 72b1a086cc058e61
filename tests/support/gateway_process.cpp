#include "support/gateway_process.h"

#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace korvan::test {
namespace {

sockaddr_in Loopback(int port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<uint16_t>(port));
  return a;
}

int FreePort() {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a = Loopback(0);
  socklen_t len = sizeof a;
  ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
  ::close(s);
  return ntohs(a.sin_port);
}

// Whether something listens on port: a connect would take the gateway's one client, so ask
// the kernel's table instead.
bool Listening(int port) {
  FILE* f = std::fopen("/proc/net/tcp", "r");
  if (!f) return false;
  char line[256];
  bool found = false;
  unsigned local = 0, lport = 0, state = 0;
  while (std::fgets(line, sizeof line, f))
    if (std::sscanf(line, " %*d: %8X:%4X %*8X:%*4X %2X", &local, &lport, &state) == 3 &&
        static_cast<int>(lport) == port && state == 0x0A)
      found = true;
  std::fclose(f);
  return found;
}

}  // namespace

GatewayProcess::GatewayProcess(std::string device)
    : device_(std::move(device)), port_(FreePort()) {}

GatewayProcess::~GatewayProcess() {
  Stop();
}

bool GatewayProcess::Start() {
  Stop();
  // '#' starts a new line of the YAML given with -Y.
  const std::string config = "connection: &unit#  accepter: telnet(rfc2217),tcp,127.0.0.1," +
                             std::to_string(port_) + "#  connector: serialdev," + device_ +
                             ",38400n81,local";
  pid_ = ::fork();
  if (pid_ == 0) {
    // ser2net started without a standard input (as under ctest) drops its first clients.
    (void)!std::freopen("/dev/null", "r", stdin);
    (void)!std::freopen("/dev/null", "w", stdout);
    (void)!std::freopen("/dev/null", "w", stderr);
    ::execlp("ser2net", "ser2net", "-n", "-u", "-Y", config.c_str(), nullptr);
    ::_exit(127);
  }
  for (int i = 0; i < 100; ++i) {
    if (Listening(port_)) return true;
    if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {  // it did not start
      pid_ = -1;
      return false;
    }
    ::usleep(50000);
  }
  return false;
}

void GatewayProcess::Stop() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  ::waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

std::string GatewayProcess::Url() const {
  return "rfc2217://127.0.0.1:" + std::to_string(port_);
}

}  // namespace korvan::test
