/*
 * Gives a tab page its default behaviour: showing the page attaches its screen of bindings to a
 * module taken from the shared page context, and a select button press can first move the page's
 * channel or output.
 */
#include "ui/page.h"

#include "ui/named.h"

namespace korvan {

EditorPage::EditorPage(PageContext& context, int screen, const char* objectName, QWidget* parent)
    : QWidget(parent), ctx(context), screen_(screen) {
  Named(this, objectName);
}

// On EQ, channel 3 shows module 4; on X-Over, output 2 shows module 7; every other screen uses
// module 1.
int EditorPage::ShownModule() const {
  switch (screen_) {
    case kScreenEq:
    case kScreenDyn1:
    case kScreenDyn2:
      return ctx.shownChannel + 1;
    case kScreenXOver:
    case kScreenLimiter:
      return ctx.selectedOutput + 5;
    default:
      return 1;
  }
}

void EditorPage::PageShown() { ctx.screens.ShowScreen(screen_, ShownModule()); }

void EditorPage::SelectButton(int channel) {
  switch (SelectButtonEffect(screen_, channel)) {
    case SelectEffect::PageChannel:
      ctx.shownChannel = channel;
      PageShown();
      break;
    case SelectEffect::XOverOutput:
    case SelectEffect::LimiterOutput:
      // The button's channel minus 4 is the output, so channel 6 selects output 2, and PageShown
      // then attaches the screen to module 7.
      ctx.selectedOutput = channel - 4;
      PageShown();
      break;
    default:
      break;
  }
}

}  // namespace korvan
