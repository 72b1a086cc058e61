#include "ui/pages/pages.h"

namespace korvan {

// The page's own controls come with the page; until then it shows its screen and nothing else.
EditorPage* MakeLongDelayPage(PageContext& context) {
  return new EditorPage(context, kScreenLongDelay, "TabLongDelay");
}

}  // namespace korvan
