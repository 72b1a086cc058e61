#pragma once
// The PORT argument of the commands that talk to a unit: a device path, "COMn" (also "COM n")
// through the program's COM mapping, or a network line (rfc2217://HOST:PORT, tcp://HOST:PORT).

#include <CLI/CLI.hpp>
#include <optional>
#include <string>

#include "link/discovery.h"
#include "link/net_port.h"
#include "link/posix_port.h"
#include "link/serial_port.h"

namespace korvan::tool {

// --port PORT (required unless told otherwise); a network line that is not written as one is a
// usage error.
CLI::Option* AddPortOption(CLI::App* cmd, std::string& port, bool required = true);

// How long a search may take on any line, a network line's connecting and set-up included:
// only a bound that keeps a broken line from hanging the tool.
inline constexpr int kSearchBoundMs = Discovery::kSearchTimeoutMs +
                                      NetPortDevice::kConnectTimeoutMs +
                                      NetPortDevice::kSetupTimeoutMs + 2000;

// Why the search on path found no line to talk to: the line's own fault (a network line's),
// else what is wrong with the device; "" when the line itself is fine.
std::string LineProblem(const SerialPort& port, const std::string& path);

// The COM number (1..16) PORT stands for, pinning a device path to a number of ports; 0 with a
// reason in error when PORT is neither form.
int ResolvePort(const std::string& port, PosixPortSystem& ports, std::string& error);

// Why the device at path cannot be a unit's line ("" when nothing is seen to be wrong): missing,
// a directory, a regular file, not a serial device. With tryOpen, also what opening it says (in
// use by another program, permission denied); only for a port this program does not hold.
std::string PortProblem(const std::string& path, bool tryOpen);

// The search's box on an echoing line.
inline constexpr const char* kLoopModeBox = "COM port in loop mode ?!?!";

// The sentence for a search that gave no unit to use, from the last box it showed (the raw
// text) and whether anything answered at all.
std::string SearchFailure(const std::string& box, bool anyUnit, const std::string& port,
                          int device);

// --log-dir DIR: the diagnostic log test.txt goes there; without it no log is written.
void AddLogOption(CLI::App* cmd, std::string& dir);
inline std::optional<std::string> LogFolder(const std::string& dir) {
  return dir.empty() ? std::nullopt : std::optional<std::string>(dir);
}

}  // namespace korvan::tool
