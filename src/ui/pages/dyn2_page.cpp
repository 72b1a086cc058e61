#include "ui/pages/pages.h"

namespace korvan {

// The page's own controls come with the page; until then it shows its screen and nothing else.
EditorPage* MakeDyn2Page(PageContext& context) {
  return new EditorPage(context, kScreenDyn2, "TabDyn2");
}

}  // namespace korvan
