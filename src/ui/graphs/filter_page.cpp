/*
 * Holds what the filter pages share: text fields, up/down pairs, a slope list and a type list.
 * Field, spin, key and drag input all end in GainChange, FreqChange or QChange, which update the
 * mirror, the field text, the handle, the subclass's binding and the graph, in that order. Typed
 * text is checked by the Commit*Field helpers against the text remembered at focus. The Refresh*
 * routines run the other way, from the bindings into the widgets, without calling Edit. The list
 * handlers return early while ctx.screens.Refreshing is set, and index changes made in code are
 * wrapped in a RefreshGuard on ctx.screens.
 */
#include "ui/graphs/filter_page.h"

#include <QComboBox>
#include <QLabel>
#include <QToolButton>

#include "editor/editor.h"
#include "model/list_scales.h"
#include "model/scales.h"
#include "ui/graphs/field_widgets.h"
#include "ui/graphs/graph_handle.h"
#include "ui/graphs/response_graphs.h"
#include "ui/main_window.h"
#include "ui/named.h"
#include "ui/widgets/handle_focus.h"
#include "window/graph_geometry.h"
#include "window/graph_page_rules.h"

namespace korvan {
namespace {

// The top Q step that the Q up/down buttons may reach through StepBy.
constexpr int kMaxQStep = 40;
// The Type list index that shows the Q field; any other index shows the slope list.
constexpr int kParametric = 1;

}  // namespace

FilterPage::FilterPage(PageContext& context, int screen, const char* objectName,
                       const FilterFieldNames& n, int top)
    : GraphPage(context, screen, objectName),
      keyRun_(std::make_unique<KeyRun>(ctx.editor.history())) {
  // Each field is a caption at y, an edit field 14 lower (94 wide at x 4) and an up/down pair 18
  // wide right beside it at x 98.
  auto field = [this](const char* name, const char* spinName, const QString& caption, int y,
                      const char* initial, UpDown*& spin, QLabel*& label) {
    label = AddCaption(this, caption, 4, y);
    auto* f = Named(new FieldEdit(this), name, caption);
    f->setText(QString::fromLatin1(initial));
    f->setGeometry(4, y + 14, 94, 20);
    spin = Named(new UpDown(this), spinName, caption);
    spin->setGeometry(98, y + 14, 18, 20);
    return f;
  };
  // Gain and frequency do not keep their captions; only the Q caption is kept, in qLabel_, because
  // ShowKind renames it.
  QLabel* caption = nullptr;
  gain_ = field(n.gain, n.gainSpin, QStringLiteral("Gain"), top, "0 dB", gainSpin_, caption);
  freq_ =
      field(n.freq, n.freqSpin, QStringLiteral("Frequency"), top + 36, "20 Hz", freqSpin_, caption);
  // The Q caption is the label that reads "Slope" for the shelving kinds.
  q_ = field(n.q, n.qSpin, QStringLiteral("Q"), top + 72, "1", qSpin_, qLabel_);
  Named(qLabel_, n.qLabel);
  slope_ = Named(new QComboBox(this), n.slope, QStringLiteral("Slope"));
  FillCombo(slope_, EqSlopeScale);
  // At top+86 the slope list sits exactly where the Q field does (top+72+14), and only one of the
  // two is ever visible.
  slope_->setGeometry(4, top + 86, 112, 20);
  slope_->setVisible(false);
  AddCaption(this, QStringLiteral("Type"), 4, top + 108);
  kind_ = Named(new QComboBox(this), n.kind, QStringLiteral("Type"));
  FillCombo(kind_, EqKindScale);
  kind_->setGeometry(4, top + 122, 112, 20);
  // This is set before currentIndexChanged is connected, so the starting choice is not written
  // through KindBinding.
  kind_->setCurrentIndex(kParametric);

  connect(gain_, &QLineEdit::editingFinished, this, [this] {
    // A Write result applies the step, and a Restore result puts c.text back in the field.
    // Whatever the outcome, Remember makes the current text the baseline for the next commit.
    const FieldCommit c = CommitGainField(
        gain_->text().toStdString(), gain_->remembered().toStdString(), GainMirror(), ctx.number);
    if (c.kind == FieldCommit::Write) GainChange(c.step);
    if (c.kind == FieldCommit::Restore) gain_->setText(Qs(c.text));
    gain_->Remember();
  });
  connect(freq_, &QLineEdit::editingFinished, this, [this] {
    const FieldCommit c = CommitFrequencyField(freq_->text().toStdString(),
                                               freq_->remembered().toStdString(), ctx.number);
    if (c.kind == FieldCommit::Write) FreqChange(c.step);
    freq_->Remember();
  });
  connect(q_, &QLineEdit::editingFinished, this, [this] {
    const FieldCommit c = CommitQField(q_->text().toStdString(), q_->remembered().toStdString(),
                                       qMirror_, ctx.number);
    if (c.kind == FieldCommit::Write) QChange(c.step);
    if (c.kind == FieldCommit::Restore) q_->setText(Qs(c.text));
    q_->Remember();
  });
  connect(gainSpin_, &UpDown::Stepped, this, [this](int d) {
    // Nothing is written when StepBy returns the mirror's own value, so a click that changes
    // nothing adds no history step.
    const int v = StepBy(GainMirror(), d, kMaxGainStep);
    if (v != GainMirror()) GainChange(v);
  });
  connect(freqSpin_, &UpDown::Stepped, this, [this](int d) {
    const int v = StepBy(FreqMirror(), d, kMaxFreqStep);
    if (v != FreqMirror()) FreqChange(v);
  });
  connect(qSpin_, &UpDown::Stepped, this, [this](int d) {
    const int v = StepBy(qMirror_, d, kMaxQStep);
    if (v != qMirror_) QChange(v);
  });
  connect(kind_, &QComboBox::currentIndexChanged, this, [this](int index) {
    // Index -1 comes from a cleared list; Refreshing is set while code, not the user, moves the
    // index.
    if (ctx.screens.Refreshing || index < 0) return;
    KindBinding().Edit(index);
    ShowKind(index);
    graph_->update();
  });
  connect(slope_, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (ctx.screens.Refreshing || index < 0) return;
    SlopeBinding().Edit(index);
    graph_->update();
  });
}

FilterPage::~FilterPage() = default;

void FilterPage::ShowChannelButtons() {
  // All kChannelCount select buttons are enabled; only the shown channel's button is pressed.
  for (int c = 0; c < kChannelCount; ++c) {
    ctx.window.selectButton(c)->setEnabled(true);
    ctx.window.SetSelectPressed(c, c == ctx.shownChannel);
  }
}

// The mirror is set first because ShowGain, PlaceHandle and the handle description all read it.
void FilterPage::GainChange(int step) {
  GainMirror() = step;
  ShowGain();
  PlaceHandle();
  GainBinding().Edit(step);
  graph_->update();
}

void FilterPage::FreqChange(int step) {
  FreqMirror() = step;
  ShowFreq();
  PlaceHandle();
  FreqBinding().Edit(step);
  graph_->update();
}

// Q does not move the handle, which shows only frequency and gain, so there is no PlaceHandle
// here.
void FilterPage::QChange(int step) {
  qMirror_ = step;
  ShowQ();
  QBinding().Edit(step);
  graph_->update();
}

void FilterPage::ShowGain() {
  gain_->Show(Qs(GainScale::Format(GainMirror(), ctx.number)));
}
void FilterPage::ShowFreq() {
  freq_->Show(Qs(FrequencyScale::Format(FreqMirror(), ctx.number)));
}
void FilterPage::ShowQ() {
  q_->Show(Qs(QScale::Format(qMirror_, ctx.number)));
}

void FilterPage::ShowKind(int kind) {
  // Every kind other than kParametric is treated as shelving: the caption reads "Slope" and the
  // list takes the Q field's place.
  const bool parametric = kind == kParametric;
  qLabel_->setText(parametric ? QStringLiteral("Q") : QStringLiteral("Slope"));
  q_->setVisible(parametric);
  qSpin_->setVisible(parametric);
  slope_->setVisible(!parametric);
}

void FilterPage::ShowSlope(int slope) {
  // setCurrentIndex emits currentIndexChanged at once; the guard keeps the slope handler from
  // writing it back.
  RefreshGuard guard(ctx.screens);
  slope_->setCurrentIndex(slope);
}

void FilterPage::PlaceHandle() {
  const HandlePos pos = EqHandlePos(FreqMirror(), GainMirror());
  Handle()->move(pos.left, pos.top);
  Handle()->setAccessibleDescription(
      HandleDescription(HandleCaption(), FreqMirror(), GainMirror()));
}

QString FilterPage::HandleDescription(const std::string& caption, int freq, int gain) const {
  return Qs(caption + ": " + FrequencyScale::Format(freq, ctx.number) + ", " +
            GainScale::Format(gain, ctx.number));
}

bool FilterPage::KeyMove(HandleKey key, bool tenSteps) {
  // Left and Right work on the frequency axis, Up and Down on the gain axis. No move means the key
  // is not handled, and false leaves it to the window.
  const std::optional<HandleKeyMove> move = MoveHandleByKey(
      key, tenSteps, {FreqMirror(), kMaxFreqStep}, HandleAxis{GainMirror(), kMaxGainStep});
  if (!move) return false;
  // keyRun_ is told of each press with the handle's caption before the values change.
  keyRun_->Press(HandleCaption());
  if (move->vertical && move->step != GainMirror()) GainChange(move->step);
  if (!move->vertical && move->step != FreqMirror()) FreqChange(move->step);
  return true;
}

void FilterPage::DragTo(QPoint pos) {
  // Both steps come from the same mouse position before either is applied, and frequency changes
  // first.
  const int freq = DragFrequencyStep(pos.x());
  const int gain = DragGainStep(pos.y());
  if (freq != FreqMirror()) FreqChange(freq);
  if (gain != GainMirror()) GainChange(gain);
}

void FilterPage::RefreshKind(int kind) {
  {
    RefreshGuard guard(ctx.screens);
    kind_->setCurrentIndex(kind);
  }
  ShowKind(kind);
  graph_->update();
}

void FilterPage::RefreshQ(int q) {
  // Coming from the binding, the value updates the mirror and the field but is not edited back
  // through QBinding.
  qMirror_ = q;
  ShowQ();
  graph_->update();
}

void FilterPage::RefreshSlope(int slope) {
  ShowSlope(slope);
  graph_->update();
}

}  // namespace korvan
