#pragma once
// The editor's data sets as the file bytes it would write, and whole files read back, for tests
// that compare what a unit or a disk holds with what the editor holds.

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "transfer/filer.h"

namespace korvan::test {

// fileType 1 the current set, 0 a bank (medium picks internal or card).
inline std::vector<uint8_t> PackOf(Editor& e, int fileType, unsigned medium) {
  Filer f(e.chunks(), e.ui(), e.texter());
  f.fileType = fileType;
  f.medium = medium;
  f.Pack();
  return {f.buffer.begin(), f.buffer.begin() + f.size};
}

inline std::vector<uint8_t> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace korvan::test
