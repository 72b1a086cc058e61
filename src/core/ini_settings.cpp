#include "core/ini_settings.h"

#include <sstream>
#include <vector>

#include "core/safe_file.h"

namespace korvan {
namespace {

std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return {};
  const auto e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

}  // namespace

IniSettings::IniSettings(std::string path) : path_(std::move(path)) {
  // Only a regular file is read: a folder or a FIFO in its place gives empty settings.
  std::vector<uint8_t> bytes;
  std::string error;
  (void)ReadRegularFile(path_, bytes, error);
  std::istringstream in(std::string(bytes.begin(), bytes.end()));
  std::string line, section;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string raw = line;
    line = Trim(line);
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (line.front() == '[' && line.back() == ']') {
      section = line.substr(1, line.size() - 2);
      sections_[section];
      continue;
    }
    const auto eq = line.find('=');
    if (eq == std::string::npos || section.empty()) continue;
    // Values are kept as written: a unit's name may end in spaces.
    sections_[section][Trim(line.substr(0, eq))] = raw.substr(raw.find('=') + 1);
  }
}

bool IniSettings::Flush() {
  std::string text;
  for (const auto& [name, keys] : sections_) {
    text += '[' + name + "]\n";
    for (const auto& [key, value] : keys) text += key + '=' + value + '\n';
    text += '\n';
  }
  // The same save as every other file: whole or not at all, and only over a regular file.
  flushError_.clear();
  return SaveFileAtomically(path_,
                            std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()),
                            flushError_) == FileFault::None;
}

}  // namespace korvan
