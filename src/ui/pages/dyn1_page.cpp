#include "ui/pages/pages.h"

namespace korvan {

// The page's own controls come with the page; until then it shows its screen and nothing else.
EditorPage* MakeDyn1Page(PageContext& context) {
  return new EditorPage(context, kScreenDyn1, "TabDyn1");
}

}  // namespace korvan
