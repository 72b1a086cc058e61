/*
 * Puts a VuMeterState on screen. Each setter is forwarded to the state, and the meter repaints
 * only when the state reports a visible change. Setters that can move Progress read it first and
 * call NoteProgress afterwards, which emits ProgressChanged and an accessibility value event only
 * on a real change. paintEvent turns the state's picture of bar area, zone fills, optional peak
 * line and optional text into pixels. A factory installed once makes the accessibility layer see
 * each meter as a read-only progress bar.
 */
#include "ui/widgets/vu_meter.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPen>

namespace korvan {

namespace {

QRect ToQRect(const VuRect& r) {
  // VuRect carries edges and QRect wants a size, so left 2 and right 10 become x 2 and width 8.
  return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

class VuMeterAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
 public:
  explicit VuMeterAccessible(TVuMeter* meter)
      : QAccessibleWidget(meter, QAccessible::ProgressBar) {}

  void* interface_cast(QAccessible::InterfaceType t) override {
    // The value interface lets clients read Progress, MinValue and MaxValue. Every other interface
    // type goes to the widget base.
    if (t == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
  }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return QString::number(Meter()->Progress());
    return QAccessibleWidget::text(t);
  }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.readOnly = true;
    s.focusable = false;
    return s;
  }

  QVariant currentValue() const override { return Meter()->Progress(); }
  // The meter shows what the unit reports; nothing outside may set it.
  void setCurrentValue(const QVariant&) override {}
  QVariant maximumValue() const override { return Meter()->MaxValue(); }
  QVariant minimumValue() const override { return Meter()->MinValue(); }
  QVariant minimumStepSize() const override { return 1; }

 private:
  // The factory builds this object only for a TVuMeter, so the downcast of the wrapped widget
  // holds.
  TVuMeter* Meter() const { return static_cast<TVuMeter*>(widget()); }
};

QAccessibleInterface* VuMeterAccessibleFactory(const QString&, QObject* object) {
  // Returning null for any other object leaves it to Qt's other factories and default interfaces.
  if (auto* meter = qobject_cast<TVuMeter*>(object)) return new VuMeterAccessible(meter);
  return nullptr;
}

}  // namespace

TVuMeter::TVuMeter(QWidget* parent) : QWidget(parent) {
  InstallAccessibility();
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
  state_.SetBackColor(ToVuColor(palette().color(QPalette::Button)));
  resize(VuMeterState::kDefaultWidth, VuMeterState::kDefaultHeight);
}

void TVuMeter::InstallAccessibility() {
  // A function-local static runs the installation once, however many meters are built.
  static const bool installed = [] {
    QAccessible::installFactory(VuMeterAccessibleFactory);
    return true;
  }();
  (void)installed;
}

VuColor TVuMeter::ToVuColor(const QColor& c) {
  const QColor rgb = c.toRgb();
  return {static_cast<uint8_t>(rgb.red()), static_cast<uint8_t>(rgb.green()),
          static_cast<uint8_t>(rgb.blue())};
}

QSize TVuMeter::sizeHint() const {
  return QSize(VuMeterState::kDefaultWidth, VuMeterState::kDefaultHeight);
}

void TVuMeter::Repaint(bool needed) {
  if (needed) update();
}

void TVuMeter::NoteProgress(int before) {
  if (state_.Progress() == before) return;
  Q_EMIT ProgressChanged(state_.Progress());
  // The event is built only while an accessibility client is active, because every report updates
  // every meter.
  if (QAccessible::isActive()) {
    QAccessibleValueChangeEvent event(this, state_.Progress());
    QAccessible::updateAccessibility(&event);
  }
}

void TVuMeter::ApplySetup(const MeterSetup& setup) {
  const int before = state_.Progress();
  ApplyMeterSetup(state_, setup);
  // Here update is unconditional because a setup can change range, zones and colours at once.
  update();
  NoteProgress(before);
}

void TVuMeter::SetProgress(int v) {
  const int before = state_.Progress();
  Repaint(state_.SetProgress(v));
  NoteProgress(before);
}

void TVuMeter::DropToZero() {
  const int before = state_.Progress();
  const bool moved = state_.SetProgress(state_.MinValue());
  // DropPeak is evaluated first, so it runs even when the bar moved. A repaint follows if either
  // the bar or the peak changed.
  Repaint(state_.DropPeak() || moved);
  NoteProgress(before);
}

void TVuMeter::AddProgress(int d) {
  const int before = state_.Progress();
  Repaint(state_.AddProgress(d));
  NoteProgress(before);
}

QString TVuMeter::SetMinValue(int v) {
  const int before = state_.Progress();
  const VuSetResult r = state_.SetMinValue(v);
  Repaint(r.repaint);
  // NoteProgress runs after a bound change because the new bound can move Progress.
  NoteProgress(before);
  return QString::fromStdString(r.error);
}

QString TVuMeter::SetMaxValue(int v) {
  const int before = state_.Progress();
  const VuSetResult r = state_.SetMaxValue(v);
  Repaint(r.repaint);
  NoteProgress(before);
  return QString::fromStdString(r.error);
}

void TVuMeter::SetStep1(int v) {
  Repaint(state_.SetStep1(v));
}
void TVuMeter::SetStep2(int v) {
  Repaint(state_.SetStep2(v));
}
void TVuMeter::SetPeakTimer(int v) {
  Repaint(state_.SetPeakTimer(v));
}
void TVuMeter::SetShowText(bool v) {
  Repaint(state_.SetShowText(v));
}
void TVuMeter::SetBorderStyle(VuBorderStyle v) {
  Repaint(state_.SetBorderStyle(v));
}
void TVuMeter::SetBackColor(const QColor& c) {
  Repaint(state_.SetBackColor(ToVuColor(c)));
}
void TVuMeter::SetKind(TVuMeterKind v) {
  Repaint(state_.SetKind(v));
}
void TVuMeter::SetForeColor1(const QColor& c) {
  Repaint(state_.SetForeColor1(ToVuColor(c)));
}
void TVuMeter::SetForeColor2(const QColor& c) {
  Repaint(state_.SetForeColor2(ToVuColor(c)));
}
void TVuMeter::SetForeColor3(const QColor& c) {
  Repaint(state_.SetForeColor3(ToVuColor(c)));
}
void TVuMeter::SetInvDirection(bool v) {
  Repaint(state_.SetInvDirection(v));
}
void TVuMeter::SetShowPeak(bool v) {
  Repaint(state_.SetShowPeak(v));
}

void TVuMeter::paintEvent(QPaintEvent*) {
  // The picture is built for the current widget size, so a resize needs nothing else.
  const VuPicture pic = state_.Paint(width(), height());

  // Drawn off screen and copied in one step, so a meter moving many times a second never flickers.
  QImage image(pic.width, pic.height, QImage::Format_RGB32);
  image.fill(Qt::black);
  {
    QPainter p(&image);
    p.fillRect(ToQRect(pic.barArea), ToQColor(state_.BackColor()));
    for (const VuFill& f : pic.fills)
      p.fillRect(ToQRect(f.rect), ToQColor(state_.ZoneColor(f.zone)));

    if (pic.peak) {
      const VuPeakLine& l = *pic.peak;
      // A 2-pixel pen with flat caps, in the colour of the peak's zone, ends exactly at the line's
      // end points.
      p.setPen(QPen(ToQColor(state_.ZoneColor(l.zone)), 2, Qt::SolidLine, Qt::FlatCap));
      p.drawLine(l.x1, l.y1, l.x2, l.y2);
    }

    if (pic.showText) {
      // White text on black, then combined by exclusive-or: black leaves the bar as it is, white
      // inverts it, so the text reads on every zone.
      const QRect bar = ToQRect(pic.barArea);
      QImage text(pic.width, pic.height, QImage::Format_RGB32);
      text.fill(Qt::black);
      QFont font = this->font();
      // With no antialiasing the text has only pure black and white pixels. The XOR below then
      // either keeps each bar pixel or inverts it fully.
      font.setStyleStrategy(QFont::NoAntialias);
      QPainter tp(&text);
      tp.setFont(font);
      tp.setPen(Qt::white);
      tp.setClipRect(bar);
      const QFontMetrics fm(font);
      const QString s = QString::fromStdString(pic.text);
      const int x = VuTextOffset(bar.width(), fm.horizontalAdvance(s));
      const int y = VuTextOffset(bar.height(), fm.height());
      // drawText takes a baseline, so the ascent is added to the top offset from VuTextOffset.
      tp.drawText(x, y + fm.ascent(), s);
      tp.end();
      p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
      p.drawImage(0, 0, text);
    }
  }
  // The image painter ended with the block above, so the finished image reaches the widget in one
  // draw.
  QPainter(this).drawImage(0, 0, image);
}

void ConfigureMeter(TVuMeter& meter, MeterInstance which) {
  const MeterSetup& s = MeterSetupOf(which);
  // The name is built from its data and size, so it needs no terminating null.
  const QString name = QString::fromLatin1(s.name.data(), static_cast<qsizetype>(s.name.size()));
  meter.setObjectName(name);
  meter.setAccessibleName(name);
  meter.setFixedSize(s.width, s.height);
  meter.ApplySetup(s);
}

}  // namespace korvan
