#pragma once
// One tab page of the main window. A page registers its window controls against its screen's
// bindings and draws what the core gives it; the main window tells it when it is shown, when a
// select button is pressed, and when the unit's meters or the delay display mode change.

#include <QWidget>

#include "core/ui.h"
#include "model/number_text.h"
#include "window/screens.h"
#include "window/strip_rules.h"

namespace korvan {

class Editor;
class MainWindow;

// The window-wide state the pages share.
struct PageContext {
  Editor& editor;
  Screens& screens;
  MainWindow& window;
  NumberFormat number;        // the system's decimal separator
  int shownChannel = 0;       // EQ, Dyn 1 and Dyn 2: channel 0..9 (module channel + 1)
  int selectedOutput = 0;     // X-Over and Limiter: output 0..5 (module output + 5)
  int delayDisplayMode = 0;   // 0 time, 1 metric distance, 2 imperial distance
  QString focusText;          // the text a box had when it got the focus
};

class EditorPage : public QWidget {
  Q_OBJECT
 public:
  // objectName: "TabDisplay", "TabSetup", ...; screen: the page's screen of bindings.
  EditorPage(PageContext& context, int screen, const char* objectName, QWidget* parent = nullptr);

  int screenNumber() const { return screen_; }

  // The page became the one shown: by default its screen is attached to the module the page
  // shows (the shown channel, the selected output, or module 1 for fixed screens).
  virtual void PageShown();
  // A select button of channel 0..9 was clicked while this page is shown (before the button
  // writes its binding).
  virtual void SelectButton(int channel);
  // The program became the active application again.
  virtual void ApplicationActivated() {}
  // The delay display mode or the delay unit changed.
  virtual void DelayDisplayChanged() {}
  // A status report's meters (the pages with their own meters take theirs).
  virtual void MetersChanged(const MeterValues&) {}
  // The Display page's texts must be refreshed.
  virtual void RefreshDisplay() {}
  // The module the page's screen is attached to when shown.
  virtual int ShownModule() const;

 protected:
  PageContext& ctx;

 private:
  int screen_;
};

}  // namespace korvan
