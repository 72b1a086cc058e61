#pragma once
// TVuMeter: the bar meter of the strips and the Dyn 2 and Limiter pages. A passive control: it
// takes no input, and an accessibility client reads it as a level indicator whose value is
// Progress.

#include <QColor>
#include <QString>
#include <QWidget>

#include "window/vu_meter_instances.h"
#include "window/vu_meter_state.h"

namespace korvan {

class TVuMeter : public QWidget {
  Q_OBJECT

 public:
  explicit TVuMeter(QWidget* parent = nullptr);

  bool ShowText() const { return state_.ShowText(); }
  VuBorderStyle BorderStyle() const { return state_.BorderStyle(); }
  QColor BackColor() const { return ToQColor(state_.BackColor()); }
  int MinValue() const { return state_.MinValue(); }
  int MaxValue() const { return state_.MaxValue(); }
  int Progress() const { return state_.Progress(); }
  TVuMeterKind Kind() const { return state_.Kind(); }
  QColor ForeColor1() const { return ToQColor(state_.ForeColor1()); }
  QColor ForeColor2() const { return ToQColor(state_.ForeColor2()); }
  QColor ForeColor3() const { return ToQColor(state_.ForeColor3()); }
  int Step1() const { return state_.Step1(); }
  int Step2() const { return state_.Step2(); }
  int PeakTimer() const { return state_.PeakTimer(); }
  bool InvDirection() const { return state_.InvDirection(); }
  bool ShowPeak() const { return state_.ShowPeak(); }
  int GetPercentDone() const { return state_.GetPercentDone(); }
  const VuMeterState& State() const { return state_; }

  // Repaints only when the shown percentage changes: called for every meter on every report.
  void SetProgress(int v);
  void AddProgress(int d);
  // An empty text when taken; otherwise the out-of-range message, and nothing changed.
  QString SetMinValue(int v);
  QString SetMaxValue(int v);
  void SetStep1(int v);
  void SetStep2(int v);
  void SetPeakTimer(int v);
  void SetShowText(bool v);
  void SetBorderStyle(VuBorderStyle v);
  void SetBackColor(const QColor& c);
  void SetKind(TVuMeterKind v);
  void SetForeColor1(const QColor& c);
  void SetForeColor2(const QColor& c);
  void SetForeColor3(const QColor& c);
  void SetInvDirection(bool v);
  void SetShowPeak(bool v);
  // The bar to zero and the peak mark with it: nothing is measured any more.
  void DropToZero();

  // An instance's range, zones, direction, peak line and colours (see ConfigureMeter).
  void ApplySetup(const MeterSetup& setup);

  QSize sizeHint() const override;

  static QColor ToQColor(VuColor c) { return QColor(c.r, c.g, c.b); }
  static VuColor ToVuColor(const QColor& c);

  // Makes the accessibility layer present every TVuMeter as a read-only level indicator. Called
  // by the constructor; calling it again does nothing.
  static void InstallAccessibility();

 Q_SIGNALS:
  // Progress changed (the accessibility layer announces the new value).
  void ProgressChanged(int value);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void Repaint(bool needed);
  void NoteProgress(int before);

  VuMeterState state_;
};

// Gives a meter of the main window its name, size, range, zones, direction, peak line and colours.
void ConfigureMeter(TVuMeter& meter, MeterInstance which);

}  // namespace korvan
