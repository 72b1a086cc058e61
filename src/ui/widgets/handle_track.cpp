/*
 * Builds the 6 × 4 grid of delay handles with one groove per row, and relays each handle's signals
 * and callbacks with its row attached. Layout hides every handle, then places and shows the listed
 * ones. MoveRow moves a row's shown handles, and DescribeRow sets the accessible text of all four
 * handles in a row.
 */
#include "ui/widgets/handle_track.h"

#include <QPainter>
#include <string>

#include "ui/widgets/delay_handle.h"

namespace korvan {

HandleTrack::HandleTrack(const char* suffix, const std::array<int, 6>& rowTops, QWidget* parent)
    : QFrame(parent), rowTops_(rowTops) {
  setFrameShape(QFrame::NoFrame);
  const char* colours[4] = {"ImgRed", "ImgYellow", "ImgBlue", "ImgGreen"};
  for (int r = 0; r < 6; ++r) {
    // A groove per row, under the handles' tips.
    auto* groove = new QFrame(this);
    groove->setFrameShape(QFrame::HLine);
    groove->setFrameShadow(QFrame::Sunken);
    // The groove starts half a handle in, under the pointer's tip at left 0, and runs
    // kHandleMaxLeft + 1 pixels to the tip at the rightmost left edge; it sits two pixels above
    // the handle's bottom.
    groove->setGeometry(kHandleSize / 2, rowTops_[r] + kHandleSize - 2, kHandleMaxLeft + 1, 3);
    for (int c = 0; c < 4; ++c) {
      // Names join colour, suffix and one-based row: red in row 0 on the short page gives
      // "ImgRedS1".
      const std::string name = colours[c] + std::string(suffix) + std::to_string(r + 1);
      auto* h = new DelayHandle(name.c_str(), c, r, this);
      h->move(0, rowTops_[r]);
      connect(h, &DelayHandle::dragged, this,
              [this, h](int mouseX) { Q_EMIT dragged(h->row(), h->x(), mouseX); });
      connect(h, &DelayHandle::pressed, this, [this, h] { Q_EMIT dragStarted(h->row()); });
      connect(h, &DelayHandle::released, this, &HandleTrack::dragEnded);
      h->keyMoved = [this, r](HandleKey key, bool tenSteps) {
        // The row is captured here; an empty keyMoved gives false, which leaves the key to the
        // window.
        return keyMoved && keyMoved(r, key, tenSteps);
      };
      h->keyRunEnded = [this] {
        if (keyRunEnded) keyRunEnded();
      };
      handles_[r][c] = h;
    }
  }
}

void HandleTrack::Layout(const std::vector<HandlePlace>& shown) {
  for (auto& row : handles_)
    for (DelayHandle* h : row) h->setVisible(false);
  for (const HandlePlace& p : shown) {
    // p.row and p.column index handles_ unchecked, so they must be 0..5 and 0..3.
    DelayHandle* h = handles_[p.row][p.column];
    h->move(p.left, rowTops_[p.row]);
    h->setVisible(true);
  }
}

void HandleTrack::DescribeRow(int row, const QString& text) {
  for (DelayHandle* h : handles_[row]) h->setAccessibleDescription(text);
}

void HandleTrack::MoveRow(int row, int left) {
  for (DelayHandle* h : handles_[row])
    if (!h->isHidden()) h->move(left, rowTops_[row]);
}

}  // namespace korvan
