#pragma once
// ser2net run as a child process: a real RFC 2217 gateway on a free port of 127.0.0.1 in front
// of a serial device (korvan-sim's pseudo-terminal), for tests and benchmarks of network lines.

#include <sys/types.h>

#include <string>

namespace korvan::test {

class GatewayProcess {
 public:
  // The port is chosen now and kept across Stop and Start.
  explicit GatewayProcess(std::string device);
  ~GatewayProcess();
  GatewayProcess(const GatewayProcess&) = delete;
  GatewayProcess& operator=(const GatewayProcess&) = delete;

  // Starts ser2net in the foreground and waits (at most 5 s) until it listens; false when not.
  bool Start();
  // SIGTERM, then waits for the exit: its clients' connections close.
  void Stop();
  // rfc2217://127.0.0.1:PORT
  std::string Url() const;

 private:
  std::string device_;
  int port_;
  pid_t pid_ = -1;
};

}  // namespace korvan::test
