#pragma once
// The PORT argument of the commands that talk to a unit: a device path, or "COMn" (also
// "COM n") through the program's COM mapping.

#include <CLI/CLI.hpp>
#include <optional>
#include <string>

#include "link/posix_port.h"

namespace korvan::tool {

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
