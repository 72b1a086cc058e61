#pragma once
// The strip of one channel: fader, level meter, gain box and mute box (the select button lives in
// the select bars beside the pages). The strip edits through the strips' screen of bindings.

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QSlider;

namespace korvan {

class BRWin;
struct PageContext;
class TVuMeter;

class ChannelStrip : public QWidget {
  Q_OBJECT
 public:
  // channel 0..9: A, B, C, Sum, 1..6.
  ChannelStrip(PageContext& context, int channel, QWidget* parent = nullptr);

  int channel() const { return channel_; }
  QSlider* fader() const { return fader_; }
  QLineEdit* gainBox() const { return gainBox_; }
  QCheckBox* mute() const { return mute_; }
  TVuMeter* meter() const { return meter_; }  // null for Sum
  QLabel* limit() const { return limit_; }    // null for inputs

  // The refresh routines of the strip's bindings.
  void ShowFader(int value);
  void ShowMute(int value);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FaderChanged(int position);
  void GainBoxLeft();
  void MuteToggled(bool checked);

  PageContext& ctx_;
  int channel_;
  QSlider* fader_;
  QLineEdit* gainBox_;
  QCheckBox* mute_;
  TVuMeter* meter_ = nullptr;
  QLabel* limit_ = nullptr;
  bool showing_ = false;  // the fader is being moved by a refresh, not by the user
};

}  // namespace korvan
