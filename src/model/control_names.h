#pragma once
// Human names of channels and controls, for undo captions and the list of differences.

#include <string>

namespace korvan {

// "Setup", "Input A".."Input Sum", "Output 1".."Output 6", "Misc".
std::string ChannelName(int modix);
// The control's name within its module ("gain", "EQ 3 frequency", "Out Configuration").
std::string ControlName(int modix, int mcix);
// Channel and control together ("Output 3 gain"); setup controls go by their own name.
std::string ParameterCaption(int modix, int mcix);

}  // namespace korvan
