/*
 * Maps each button set to its first button; SilentUi answers every message box with it and shows
 * nothing.
 */
#include "core/ui.h"

namespace korvan {

MsgResult FirstButton(MsgButtons buttons) {
  switch (buttons) {
    case MsgButtons::Ok:
    case MsgButtons::OkCancel:
    case MsgButtons::GoOnCancel:
      return MsgResult::Ok;
    case MsgButtons::YesNo:
    case MsgButtons::YesNoCancel:
      return MsgResult::Yes;
    case MsgButtons::AbortRetry:
    case MsgButtons::Abort:
      return MsgResult::Abort;
  }
  // Reached only by a value outside the enumerators, and answers Ok.
  return MsgResult::Ok;
}

MsgResult SilentUi::MessageBox(const std::string&, MsgIcon, MsgButtons buttons) {
  return FirstButton(buttons);
}

}  // namespace korvan
