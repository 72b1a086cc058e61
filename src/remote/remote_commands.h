#pragma once
// The remote control's address space: each OSC message turned into the call a window control,
// a preset menu or the Edit menu makes, with the refusal sentence when it cannot be made.

#include <string>
#include <vector>

#include "remote/osc_packet.h"

namespace korvan {
class Editor;
}

namespace korvan::remote {

// What a message did: the replies for its sender, or the sentence of its refusal (nothing then
// changed). Subscriptions are the server's: it is told which was asked.
struct CommandResult {
  std::vector<OscMessage> replies;
  std::string error;
  enum class Subscription { None, Subscribe, Unsubscribe } subscription = Subscription::None;
};

CommandResult RunCommand(Editor& editor, const OscMessage& message);

// "/korvan/param iiis": module, control, step and the value's text.
OscMessage ParamMessage(Editor& editor, int modix, int mcix);

}  // namespace korvan::remote
