#pragma once
// The Long Delay page's panel choice, which the routing page's "Delay" buttons set.

namespace korvan {

class EditorPage;

// Shows the output delays (true) or the input delays on the Long Delay page when next shown.
void SetLongDelayPanel(EditorPage* longDelayPage, bool outputs);

}  // namespace korvan
