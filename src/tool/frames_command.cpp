// korvan-tool frames: the SYSEX_DATA_BLOCK frames that would carry a file's image to a unit.

#include <cstdio>
#include <iostream>
#include <vector>

#include "core/manual_scheduler.h"
#include "editor/editor.h"
#include "tool/chunk_file.h"
#include "tool/commands.h"
#include "tool/tool_ui.h"
#include "transfer/block_stream.h"
#include "transfer/file_kind.h"

namespace korvan::tool {
namespace {

// The image size of the model after start-up, which the readers check a file against.
int ImageWords() {
  ToolUi ui;
  ManualScheduler clock;
  Editor editor(ui, clock);
  return editor.presets().ImageWords();
}

int RunFrames(const std::string& path, int device) {
  // The content must be what the name says: a bank or a set is read as the editor would.
  std::string error;
  const auto file = ReadChunkFile(path, ImageWords(), error);
  if (!file) {
    std::cerr << error << '\n';
    return 1;
  }
  const std::vector<uint8_t>& image = file->bytes;
  const int kind = file->kind;
  if (!BlockProtocolCarries(image.size())) {
    std::cerr << path << ": too large for the block protocol (at most " << kMaxBlockCount
              << " blocks)\n";
    return 1;
  }
  const unsigned blocks = BlockCount(static_cast<unsigned>(image.size()));
  std::string line;
  for (unsigned k = 0; k < blocks; ++k) {
    line.clear();
    for (uint8_t b : DataBlockFrame(image, kind, device, k)) {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%02X", b);
      if (!line.empty()) line += ' ';
      line += hex;
    }
    std::cout << line << '\n';
  }
  return 0;
}

}  // namespace

void AddFramesCommand(CLI::App& app, int& rc) {
  auto* cmd = app.add_subcommand("frames", "The data-block frames that carry a file to a unit");
  static std::string path;
  static int device = 0x20;
  cmd->add_option("FILE", path, "Bank, set or program file")->required();
  cmd->add_option("--device", device, "Device byte of the frames (default 0x20)")
      ->check(CLI::Range(0, 127));
  cmd->callback([&rc] { rc = RunFrames(path, device); });
}

}  // namespace korvan::tool
