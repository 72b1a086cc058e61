/*
 * Builds one channel's strip and keeps its controls and their bindings in step both ways. User
 * actions (moving the fader, committing the gain box, toggling mute) find their binding by the
 * control's object name through ctx_.screens.BindingOf and call Edit on it. The binding's refresh
 * routines, ShowFader and ShowMute, set the controls back. The showing_ flag and the screens'
 * Refreshing flag stop those refreshes from being written again as edits. The fader's position
 * runs opposite to the gain step, so every crossing between the two subtracts from kFaderTop.
 */
#include "ui/channel_strip.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSlider>
#include <QTimer>

#include "editor/editor.h"
#include "model/control_ids.h"
#include "ui/main_window.h"
#include "ui/named.h"
#include "ui/page.h"
#include "ui/widgets/vu_meter.h"
#include "window/strip_rules.h"

namespace korvan {
namespace {

std::string Suffix(int channel) { return ChannelCaption(channel); }

}  // namespace

ChannelStrip::ChannelStrip(PageContext& context, int channel, QWidget* parent)
    : QWidget(parent), ctx_(context), channel_(channel) {
  // Channels 0..3 (A, B, C and Sum) count as inputs and 4..9 as outputs; this choice picks the
  // captions, the object names and which widgets exist.
  const bool input = channel < 4;
  const std::string s = Suffix(channel);
  const std::string caption = input ? "Input " + s : "Output " + s;
  setFixedSize(58, 150);

  fader_ = Named(new QSlider(Qt::Vertical, this), ("Fader" + s).c_str(),
                 Qs(caption + " gain (track-bar position 0-300; the gain step is 300 minus it)"));
  fader_->setRange(0, kFaderTop);
  fader_->setPageStep(10);
  fader_->setSingleStep(1);
  fader_->setInvertedAppearance(true);  // position 0 at the top: +15 dB
  fader_->setInvertedControls(true);
  // This is set before the valueChanged connection below, so it writes no binding and leaves the
  // gain box at its initial text.
  fader_->setValue(150);
  fader_->setGeometry(4, 2, 24, 104);
  connect(fader_, &QSlider::valueChanged, this, &ChannelStrip::FaderChanged);
  // A drag is one undo step.
  connect(fader_, &QSlider::sliderPressed, this, [this] { ctx_.editor.history().BeginGesture(); });
  connect(fader_, &QSlider::sliderReleased, this, [this] { ctx_.editor.history().EndGesture(); });

  if (channel != 3) {
    // MeterA..MeterC, then Meter1..Meter6, in the order of the meter instances.
    const int index = input ? channel : channel - 1;
    meter_ = new TVuMeter(this);
    ConfigureMeter(*meter_, static_cast<MeterInstance>(index));
    meter_->setAccessibleDescription(Qs(caption + " level"));
    // Output meters sit lower to leave the top row free for the Limit label at y 1.
    meter_->move(34, input ? 4 : 19);
  }
  if (!input) {
    limit_ = Named(new QLabel(QStringLiteral("Limit"), this), ("Limit" + s).c_str(),
                   Qs(caption + " limiter active"));
    limit_->setGeometry(24, 1, 34, 14);
    limit_->setAlignment(Qt::AlignCenter);
    limit_->setStyleSheet(QStringLiteral("color: #d00000; font-weight: bold; font-size: 8pt;"));
    limit_->setVisible(false);
  }

  gainBox_ = Named(new QLineEdit(QStringLiteral("0 dB"), this),
                   ((input ? "InEdit" : "OutEdit") + s).c_str(), Qs(caption + " gain in dB"));
  gainBox_->setMaxLength(9);
  gainBox_->setAlignment(Qt::AlignCenter);
  gainBox_->setGeometry(1, 108, 56, 21);
  gainBox_->installEventFilter(this);
  connect(gainBox_, &QLineEdit::editingFinished, this, &ChannelStrip::GainBoxLeft);

  // Only the first input (A) and the first output (1) get the star and the Shift-click wording,
  // but MuteToggled honours Shift on any strip.
  const bool star = channel == 0 || channel == 4;
  mute_ = Named(new QCheckBox(star ? QStringLiteral("Mute*") : QStringLiteral("Mute"), this),
                ("Mute" + s).c_str(),
                Qs(caption + (star ? " mute (Shift-click: all " + std::string(input ? "inputs" : "outputs") + ")"
                                   : " mute")));
  mute_->setChecked(true);
  mute_->setGeometry(4, 131, 54, 18);
  connect(mute_, &QCheckBox::toggled, this, &ChannelStrip::MuteToggled);
}

bool ChannelStrip::eventFilter(QObject* watched, QEvent* event) {
  if (watched == gainBox_) {
    switch (event->type()) {
      case QEvent::FocusIn:
        // The text at focus-in is kept in the shared context and passed to CommitGainBox in
        // GainBoxLeft as the text before editing.
        ctx_.focusText = gainBox_->text();
        break;
      case QEvent::MouseButtonRelease:
        // Selecting on release, after the press has placed the cursor, lets one click select the
        // whole value for retyping.
        gainBox_->selectAll();
        break;
      default:
        break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void ChannelStrip::FaderChanged(int position) {
  // For example, with a top of 300, position 40 gives step 260.
  const int v = kFaderTop - position;
  gainBox_->setText(Qs(StripGainText(v, ctx_.number)));
  // During a refresh only the text follows; writing back would echo the binding's own value as a
  // new edit.
  if (showing_) return;
  if (BRWin* b = ctx_.screens.BindingOf(fader_->objectName().toStdString())) b->Edit(v);
}

void ChannelStrip::ShowFader(int value) {
  const int position = kFaderTop - value;
  if (fader_->value() == position) return;
  showing_ = true;
  fader_->setValue(position);
  showing_ = false;
}

void ChannelStrip::GainBoxLeft() {
  const std::string text = gainBox_->text().toStdString();
  BRWin* b = ctx_.screens.BindingOf(gainBox_->objectName().toStdString());
  // With no binding or no parameter, the commit is judged against the zero-dB step.
  const int current = b && b->param ? b->param->value : mc::kZeroDbGain;
  const GainBoxCommit c = CommitGainBox(text, ctx_.focusText.toStdString(), current, ctx_.number);
  if (c.kind == GainBoxCommit::Unchanged) return;
  // Moving the fader runs FaderChanged, which rewrites the box; the setText below then replaces
  // that text with the commit's own.
  if (c.kind == GainBoxCommit::Write) fader_->setValue(kFaderTop - c.step);
  gainBox_->setText(Qs(c.text));
  ctx_.focusText = gainBox_->text();
  if (c.kind == GainBoxCommit::Write && b) b->Edit(c.step);
}

void ChannelStrip::MuteToggled(bool checked) {
  // This flag is set while a refresh runs (ShowMute holds a RefreshGuard), so a mute shown from
  // the binding is not written back to it.
  if (ctx_.screens.Refreshing) return;
  if (BRWin* b = ctx_.screens.BindingOf(mute_->objectName().toStdString())) b->Edit(checked ? 1 : 0);
  // Holding Shift copies the state to the strips that MuteCopyTargets names; each of their
  // setChecked calls runs their own MuteToggled.
  if (QApplication::keyboardModifiers() & Qt::ShiftModifier)
    for (int target : MuteCopyTargets(channel_)) ctx_.window.strip(target).mute()->setChecked(checked);
}

void ChannelStrip::ShowMute(int value) {
  if (mute_->isChecked() == (value != 0)) return;
  RefreshGuard guard(ctx_.screens);
  mute_->setChecked(value != 0);
}

}  // namespace korvan
