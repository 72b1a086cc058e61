/*
 * PORT handling shared by the commands that talk to a unit. The CLI option checks network URLs at
 * parse time. ResolvePort maps every accepted form to a COM number and pins the real path into the
 * port system. PortProblem inspects the device with stat and, when asked, with a trial open and
 * lock. LineProblem and SearchFailure choose which explanation of a failed search reaches the
 * user.
 */
#include "tool/port_option.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "link/com_mapping.h"

namespace korvan::tool {

CLI::Option* AddPortOption(CLI::App* cmd, std::string& port, bool required) {
  CLI::Option* option =
      cmd->add_option("--port", port,
                   "device path (/dev/ttyUSB0), COMn, or a gateway: rfc2217://HOST:PORT, "
                   "tcp://HOST:PORT")
          ->check(CLI::Validator(
              [](std::string& value) {
                // CLI11 treats a non-empty returned string as the validation error. Only network
                // URLs are checked here; device paths and COMn pass and are judged later by
                // ResolvePort.
                std::string error;
                if (IsNetUrl(value)) ParseNetUrl(value, error);
                return error;
              },
              "PORT"));
  return required ? option->required() : option;
}

std::string LineProblem(const SerialPort& port, const std::string& path) {
  std::string why = port.LineFault();
  // The port's own fault comes first; a closed port without one is explained by checking and
  // opening the device.
  if (why.empty() && !port.IsOpen()) why = PortProblem(path, true);
  return why;
}

int ResolvePort(const std::string& port, PosixPortSystem& ports, std::string& error) {
  // A network line always takes COM 1.
  if (IsNetUrl(port)) {
    if (!ParseNetUrl(port, error)) return 0;
    // Shown and keyed as COM 1, as a device path outside the mapping is.
    ports.Pin(1, port);
    return 1;
  }
  // COM3, com3 and COM 3 all give 3. A number outside 1..kComPortCount or trailing text such as
  // COM3x is refused. "COM" alone is too short for this branch and fails as not a path.
  if (port.size() > 3 && (port.compare(0, 3, "COM") == 0 || port.compare(0, 3, "com") == 0)) {
    std::string digits = port.substr(3);
    if (!digits.empty() && digits[0] == ' ') digits.erase(0, 1);
    char* end = nullptr;
    const long n = std::strtol(digits.c_str(), &end, 10);
    if (!digits.empty() && *end == '\0' && n >= 1 && n <= kComPortCount) {
      // A number in range must still have a device path in the mapping.
      if (ports.PathOf(static_cast<int>(n)).empty()) {
        error =
            port + " is not mapped to a serial device (see KORVAN_COM" + std::to_string(n) + ")";
        return 0;
      }
      return static_cast<int>(n);
    }
    error = "'" + port + "' is not a COM port 1..16";
    return 0;
  }
  if (port.empty() || port[0] != '/') {
    error = "'" + port + "' is neither a device path nor COMn";
    return 0;
  }
  // A path keeps the COM number it has in the mapping, so texts and keys read as they would in
  // the editor; a path outside the mapping is used as COM 1.
  for (int n = 1; n <= kComPortCount; ++n) {
    // A path that SameDevice matches to the path mapped under COM 5 resolves to 5.
    if (SameDevice(ports.PathOf(n), port)) {
      ports.Pin(n, port);
      return n;
    }
  }
  ports.Pin(1, port);
  return 1;
}

std::string PortProblem(const std::string& path, bool tryOpen) {
  if (path.empty()) return "no device path";
  if (IsNetUrl(path)) return {};  // a network line says itself what went wrong
  // stat follows symbolic links, so a link to a serial device is judged as that device.
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return path + " does not exist";
    return path + ": " + std::strerror(errno);
  }
  if (S_ISDIR(st.st_mode)) return path + " is a directory, not a serial port";
  if (S_ISREG(st.st_mode)) return path + " is a regular file, not a serial port";
  if (!S_ISCHR(st.st_mode)) return path + " is not a serial port";
  // Without tryOpen only the file type is judged; Link calls it this way before the search opens
  // the port itself.
  if (!tryOpen) return {};
  // Non-blocking, so the open cannot hang waiting on the line, and O_NOCTTY keeps the device from
  // becoming the controlling terminal.
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    const int e = errno;
    if (e == EACCES || e == EPERM)
      return "permission denied on " + path +
             " (add yourself to the dialout group: sudo usermod -aG dialout $USER, then log in "
             "again)";
    if (e == EBUSY) return path + " is in use by another program";
    return path + ": " + std::strerror(e);
  }
  std::string problem;
  // An opened character device must also be a terminal. The exclusive lock fails at once if
  // another process holds one, which is reported as in use; close releases this probe's lock.
  if (!::isatty(fd))
    problem = path + " is not a serial port";
  else if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
    problem = path + " is in use by another program";
  ::close(fd);
  return problem;
}

std::string SearchFailure(const std::string& box, bool anyUnit, const std::string& port,
                          int device) {
  // The loop-mode box text is passed through as it is.
  if (box == kLoopModeBox) return box;
  // When a particular device was asked for and some unit did answer, the message names the device
  // number; otherwise nothing answered at all.
  if (anyUnit && device != 0)
    return "no Korvan answered on " + port + " as device " + std::to_string(device);
  return "Could not connect to Korvan. Check connection. (nothing answered on " + port + ")";
}

void AddLogOption(CLI::App* cmd, std::string& dir) {
  cmd->add_option("--log-dir", dir, "write the diagnostic log test.txt into this folder");
}

}  // namespace korvan::tool
