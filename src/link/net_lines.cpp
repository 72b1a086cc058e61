/*
 * Converts named network lines to and from one settings section, kept as Count with Name1, Url1,
 * Name2, Url2 and so on. Loading skips entries whose URL fails ParseNetUrl and gives a nameless
 * line its URL as its name. Both directions stop at kMaxNetLines.
 */
#include "link/net_lines.h"

#include <algorithm>
#include <optional>

#include "link/net_port.h"

namespace korvan {

std::string NetLineCaption(const NetLine& line) {
  return line.name + " (" + line.url + ")";
}

std::vector<NetLine> LoadNetLines(const Settings& settings) {
  std::vector<NetLine> lines;
  if (!settings.HasSection(kNetLinesSection)) return lines;
  // A Count of 40 reads entries 1..16, and a negative Count reads none.
  const int count = std::clamp(settings.ReadInt(kNetLinesSection, "Count", 0), 0, kMaxNetLines);
  for (int i = 1; i <= count; ++i) {
    const std::string n = std::to_string(i);
    NetLine line{settings.ReadString(kNetLinesSection, "Name" + n, ""),
                 settings.ReadString(kNetLinesSection, "Url" + n, "")};
    std::string error;
    if (!ParseNetUrl(line.url, error)) continue;
    if (line.name.empty()) line.name = line.url;
    lines.push_back(std::move(line));
  }
  return lines;
}

void SaveNetLines(Settings& settings, const std::vector<NetLine>& lines) {
  // Saving 20 lines writes Count 16 and only the first 16 pairs.
  const size_t count = std::min(lines.size(), static_cast<size_t>(kMaxNetLines));
  settings.WriteInt(kNetLinesSection, "Count", static_cast<int>(count));
  for (size_t i = 0; i < count; ++i) {
    const std::string n = std::to_string(i + 1);
    settings.WriteString(kNetLinesSection, "Name" + n, lines[i].name);
    settings.WriteString(kNetLinesSection, "Url" + n, lines[i].url);
  }
}

}  // namespace korvan
