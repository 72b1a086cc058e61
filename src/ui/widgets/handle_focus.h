#pragma once
// What the graph and delay handles share for the keyboard: the keys that move them and the
// frame that shows which one has the focus.

#include <QColor>
#include <optional>
#include <string>

#include "window/handle_keys.h"

class QKeyEvent;
class QPainter;
class QWidget;

namespace korvan {

class EditHistory;

// The handle key a key press is, or nothing (Tab, letters, keys with Ctrl or Alt).
std::optional<HandleKey> HandleKeyOf(const QKeyEvent* event);
// Shift held: ten steps.
bool TenSteps(const QKeyEvent* event);
// A frame of the highlight colour just inside the handle's edge.
void PaintFocusFrame(QPainter& painter, const QWidget* handle);

// A run of key presses on one handle is one undo step, as a drag is: it begins with the first
// press (or the first after an undo closed it) and ends when the handle loses the focus.
class KeyRun {
 public:
  explicit KeyRun(EditHistory& history) : history_(history) {}
  // Before the edits of a press; name is the step's name.
  void Press(const std::string& name);
  void End();

 private:
  EditHistory& history_;
  bool open_ = false;
};

}  // namespace korvan
