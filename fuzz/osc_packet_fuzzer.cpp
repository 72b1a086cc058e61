// Any datagram through the remote control's decoding and address space: no crash, no read out
// of bounds, and the editor's values stay within their controls' ranges.

#include <cstdint>
#include <cstdlib>
#include <span>

#include "core/manual_scheduler.h"
#include "core/ui.h"
#include "editor/editor.h"
#include "remote/osc_server.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace korvan;
  static SilentUi ui;
  static ManualScheduler clock;
  static Editor editor(ui, clock);
  static remote::OscServer* server = [] {
    auto* s = new remote::OscServer(editor, clock, nullptr, [](const std::string&) {});
    std::string error;
    if (!s->Start({remote::kLoopback, 0}, {}, error)) std::abort();
    return s;
  }();
  // A new second each time, so the flood limit never hides the packet.
  clock.Advance(1000);
  // Replies go to the discard port; nobody reads them.
  server->TakeDatagram({remote::kLoopback, 9}, std::span<const uint8_t>(data, size), size);
  for (int modix = 0; modix < kModuleCount; ++modix)
    for (const MCtrl& c : editor.model().Module(modix).controls)
      if (c.value < 0 || (c.maxStep > 0 && c.value > c.maxStep)) std::abort();
  return 0;
}
