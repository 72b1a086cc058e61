#pragma once
// The routing and setup pages' rules without their widgets: the routing picture, the summer
// diagram, the operating-mode change with its question, and the stereo-link warnings.

#include <array>
#include <functional>
#include <string>

namespace korvan {

class Model;

// One line of the routing picture (60 x 190): from the source's height at the left edge to the
// output's row at the right, in the source's colour (kChannelColours index = source).
struct RoutingLine {
  int x0, y0, x1, y1;
  int colour;
};
inline constexpr int kRoutingPenWidth = 2;
// Output 0..5 fed from source 0..3 (A, B, C, Sum); a source outside 0..3 is taken as the nearest.
RoutingLine RoutingLineFor(int output, int source);

// Which summer pictures show for summer item 0..6 ("Off", "A", "B", "C", "A+B", "A+C", "B+C").
struct SummerPictures {
  bool a = false, b = false, c = false;
  bool operator==(const SummerPictures&) const = default;
};
SummerPictures SummerPicturesFor(int item);

// "Reset to LH LH LH?\n\nAll output-settings will be lost!!!"
std::string ModeResetQuestion(int item);

// The operating-mode list changed to item. Nothing happens when it is the mode already set;
// while the unit reports a lock the refusal is shown; a user's choice is confirmed with ask
// (true for Yes). Then setup control 5 takes the item and the outputs are reset. Returns the
// item the list must show afterwards.
int ChangeOperatingMode(Model& model, int item, bool userChange,
                        const std::function<bool(const std::string&)>& ask);

// What ticking or unticking "Out Stereo Link" does.
enum class OutLinkAction {
  None,    // the box follows the parameter: nothing is written or asked
  Write0,  // unticked by the user
  Untick,  // mono has nothing to link: the box is unticked again, which writes 0
  Ask,     // show the warning; its OK writes 1, its Cancel unticks
};
OutLinkAction OutStereoLinkClicked(bool ticked, bool userChange, int operatingMode);

// The outputs whose settings the output link overwrites, by operating mode ("" for mono).
std::string OutStereoLinkLoss(int operatingMode);
// The inputs whose settings the input link overwrites, by link item 0..3.
std::string InStereoLinkLoss(int item);
// The warning dialog's list of input link items ("OFF", "A+B", "A+B+C", "A+B+C+SUM").
const std::array<const char*, 4>& InStereoLinkItems();

}  // namespace korvan
