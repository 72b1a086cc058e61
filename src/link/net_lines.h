#pragma once
// The network lines the user has named (gateways in the racks), listed after COM 1..16 as
// line numbers 17, 18, ... and kept in the settings file's section "NetworkLines".

#include <string>
#include <vector>

#include "core/settings.h"

namespace korvan {

struct NetLine {
  std::string name;  // as the user gave it
  std::string url;   // rfc2217://HOST:PORT or tcp://HOST:PORT
};

inline constexpr int kMaxNetLines = 16;
inline constexpr const char* kNetLinesSection = "NetworkLines";

// "Rack left (rfc2217://rack-left.lan:2217)", as the port box lists it.
std::string NetLineCaption(const NetLine& line);

// The lines kept in settings (entries that do not read as a line are skipped), and back.
std::vector<NetLine> LoadNetLines(const Settings& settings);
void SaveNetLines(Settings& settings, const std::vector<NetLine>& lines);

}  // namespace korvan
