#pragma once
// The ten pages, each made by its own file.

#include "ui/page.h"

namespace korvan {

EditorPage* MakeDisplayPage(PageContext& context);     // "Display", screen 10
EditorPage* MakeSetupPage(PageContext& context);       // "Sum / Setup", screen 9
EditorPage* MakeRoutingPage(PageContext& context);     // "Routing", screen 1
EditorPage* MakeXOverPage(PageContext& context);       // "X-Over", screen 2
EditorPage* MakeEqPage(PageContext& context);          // "EQ", screen 3
EditorPage* MakeDyn1Page(PageContext& context);        // "Dyn 1", screen 4
EditorPage* MakeDyn2Page(PageContext& context);        // "Dyn 2", screen 5
EditorPage* MakeLimiterPage(PageContext& context);     // "Limiter", screen 6
EditorPage* MakeLongDelayPage(PageContext& context);   // "Long Delay", screen 8
EditorPage* MakeShortDelayPage(PageContext& context);  // "Short Delay", screen 7

}  // namespace korvan
