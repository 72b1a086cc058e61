#pragma once
// The delay pages' track: 6 rows x 4 colours of handles, of which the layout shows some.

#include <QFrame>
#include <array>
#include <functional>
#include <vector>

#include "window/delay_rules.h"
#include "window/handle_keys.h"

namespace korvan {

class DelayHandle;

class HandleTrack : public QFrame {
  Q_OBJECT
 public:
  // suffix: "" on the long page ("ImgRed1"), "S" on the short page ("ImgRedS1"); rowTop(r): the
  // y of row r within the track.
  HandleTrack(const char* suffix, const std::array<int, 6>& rowTops, QWidget* parent);

  // Hides every handle, then shows and places those of the layout.
  void Layout(const std::vector<HandlePlace>& shown);
  DelayHandle* handle(int row, int colour) const { return handles_[row][colour]; }
  // Moves a row's shown handle to a left edge.
  void MoveRow(int row, int left);
  // The accessible description of a row's handles: what they move and its value.
  void DescribeRow(int row, const QString& text);

  // A move key on a focused handle of row; false leaves the key to the window.
  std::function<bool(int row, HandleKey key, bool tenSteps)> keyMoved;
  // The focus left a handle: a run of key presses ends.
  std::function<void()> keyRunEnded;

 Q_SIGNALS:
  // A handle of row was dragged: its left edge and the mouse's x within it.
  void dragged(int row, int handleLeft, int mouseX);
  // A drag of a handle of row begins, and ends.
  void dragStarted(int row);
  void dragEnded();

 private:
  std::array<std::array<DelayHandle*, 4>, 6> handles_{};
  std::array<int, 6> rowTops_;
};

}  // namespace korvan
