#include "ui/pages/pages.h"

namespace korvan {

// The page's own controls come with the page; until then it shows its screen and nothing else.
EditorPage* MakeLimiterPage(PageContext& context) {
  return new EditorPage(context, kScreenLimiter, "TabLimiter");
}

}  // namespace korvan
