// "X-Over": one output's band name, filter types and corner frequencies, the crossover link, and
// the graph of all outputs on the selected output's source with a handle per corner.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QToolButton>
#include <array>

#include "editor/editor.h"
#include "model/control_ids.h"
#include "model/control_names.h"
#include "model/list_scales.h"
#include "model/modul.h"
#include "model/scales.h"
#include "ui/graphs/field_widgets.h"
#include "ui/graphs/graph_handle.h"
#include "ui/graphs/graph_page.h"
#include "ui/graphs/response_graphs.h"
#include "ui/main_window.h"
#include "ui/named.h"
#include "ui/pages/pages.h"
#include "ui/widgets/handle_focus.h"
#include "window/graph_geometry.h"
#include "window/graph_page_rules.h"

namespace korvan {
namespace {

// The side is both the index into the per-side arrays and the low bit of a handle index: k = 2 *
// output + side.
enum Side { kHp = 0, kLp = 1 };

// Bindings of screen 2, in the order the screen holds them.
constexpr int kLinkBinding = 0, kBandNameBinding = 1, kLPTypeBinding = 2, kHPTypeBinding = 3;
// After the four fixed bindings, each output has two: HP, then LP. For example, output 2's LP is 4
// + 4 + 1 = 9.
int HandleBinding(int output, int side) {
  return 4 + 2 * output + side;
}

class XOverPage : public GraphPage {
 public:
  explicit XOverPage(PageContext& context);

  void PageShown() override;
  void SelectButton(int channel) override;
  void ApplicationActivated() override;

 private:
  void SelectOutput(int output);
  void PlaceHandles();
  // A frequency change of the selected output made on this page.
  void FrequencyChange(int side, int step);
  void ShowFrequency(int side);
  // Left/Right (Home/End) on handle k: the frequency it moves.
  bool KeyMove(int k, HandleKey key, bool tenSteps);
  // "Output 2 low-pass frequency: 1.25 kHz".
  void DescribeHandle(int k);
  void InstallRefreshes();
  BRWin& Binding(int index) { return ctx.screens.binding(kScreenXOver, index); }
  int selected() const { return ctx.selectedOutput; }

  // The page's copy of each output's HP and LP step. A refresh whose value matches it returns
  // early, so a change this page already made is not applied twice.
  std::array<std::array<int, 2>, kXOverOutputs> mirror_{};
  XOverGraph* graph_;
  std::array<GraphHandle*, 2 * kXOverOutputs> handles_{};
  std::array<FieldEdit*, 2> freq_{};
  std::array<UpDown*, 2> spin_{};
  std::array<QComboBox*, 2> type_{};
  QComboBox* bandName_;
  QCheckBox* link_;
  int dragSide_ = kHp;
  bool dragging_ = false;
  KeyRun keyRun_{ctx.editor.history()};
};

// The graph gets the selected output through the lambda, so each redraw uses ctx.selectedOutput as
// it is then.
XOverPage::XOverPage(PageContext& context)
    : GraphPage(context, kScreenXOver, "TabXOver"),
      graph_(Named(new XOverGraph(
                       context.editor.model(), [this] { return selected(); }, this),
                   "XOGraph")) {
  AddCaption(this, QStringLiteral("Out name"), 4, 2);
  bandName_ = Named(new QComboBox(this), "BandName", QStringLiteral("Out name"));
  FillCombo(bandName_, BandNameScale);
  bandName_->setGeometry(4, 16, 112, 20);

  const char* typeNames[2] = {"HPType", "LPType"};
  const char* freqNames[2] = {"HPFreqEdit", "LPFreqEdit"};
  const char* spinNames[2] = {"HPFreqSpin", "LPFreqSpin"};
  const QString typeCaptions[2] = {QStringLiteral("HP filter"), QStringLiteral("LP filter")};
  for (int side = 0; side < 2; ++side) {
    // The HP group is at y 38 and the LP group at y 110.
    const int y = 38 + 72 * side;
    AddCaption(this, typeCaptions[side], 4, y);
    type_[side] = Named(new QComboBox(this), typeNames[side], typeCaptions[side]);
    FillCombo(type_[side], side == kHp ? HPTypeScale : LPTypeScale);
    type_[side]->setGeometry(4, y + 14, 112, 20);
    AddCaption(this, QStringLiteral("Frequency"), 4, y + 36);
    freq_[side] = Named(new FieldEdit(this), freqNames[side], QStringLiteral("Frequency"));
    // Placeholder text until ShowFrequency writes the selected output's value.
    freq_[side]->setText(QStringLiteral("20 Hz"));
    freq_[side]->setGeometry(4, y + 50, 94, 20);
    spin_[side] = Named(new UpDown(this), spinNames[side], QStringLiteral("Frequency"));
    spin_[side]->setGeometry(98, y + 50, 18, 20);

    connect(type_[side], &QComboBox::currentIndexChanged, this, [this, side](int index) {
      if (ctx.screens.Refreshing || index < 0) return;
      Binding(side == kHp ? kHPTypeBinding : kLPTypeBinding).Edit(index);
      graph_->update();
    });
    connect(freq_[side], &QLineEdit::editingFinished, this, [this, side] {
      FieldEdit* f = freq_[side];
      // CommitFrequencyField compares the text with what the field last remembered and writes only
      // when it returns Write. Remember runs in every case, so the current text becomes the new
      // reference.
      const FieldCommit c =
          CommitFrequencyField(f->text().toStdString(), f->remembered().toStdString(), ctx.number);
      if (c.kind == FieldCommit::Write) FrequencyChange(side, c.step);
      f->Remember();
    });
    connect(spin_[side], &UpDown::Stepped, this, [this, side](int delta) {
      // StepBy keeps the step within kMaxFreqStep, and nothing is written when the step does not
      // change.
      const int step = StepBy(mirror_[selected()][side], delta, kMaxFreqStep);
      if (step != mirror_[selected()][side]) FrequencyChange(side, step);
    });
  }
  link_ = Named(new QCheckBox(QStringLiteral("Link"), this), "cbXOLink", QStringLiteral("Link"));
  link_->setGeometry(4, 184, 70, 18);
  connect(link_, &QCheckBox::toggled, this, [this](bool on) {
    if (!ctx.screens.Refreshing) Binding(kLinkBinding).Edit(on ? 1 : 0);
  });
  connect(bandName_, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (!ctx.screens.Refreshing && index >= 0) Binding(kBandNameBinding).Edit(index);
  });

  for (int k = 0; k < 2 * kXOverOutputs; ++k) {
    auto* h = Named(new GraphHandle(this), ("ImgX" + std::to_string(k + 1)).c_str());
    h->setVisible(false);
    handles_[k] = h;
    const int output = k / 2, side = k % 2;
    connect(h, &GraphHandle::Pressed, this, [this, output, side] {
      // FrequencyChange always works on selected(), so a press on another output's handle first
      // moves the selection to that output.
      if (output != selected()) {
        ctx.window.SetSelectPressed(kFirstOutputChannel + selected(), false);
        SelectOutput(output);
      }
      dragSide_ = side;
      dragging_ = true;
      // The drag is one undo step, named after the frequency it moves.
      const BRWin& b = Binding(HandleBinding(output, side));
      ctx.editor.history().BeginGesture(ParameterCaption(b.modix, b.mcix));
    });
    connect(h, &GraphHandle::Moved, this, [this](QPoint pos) {
      // A Moved without an earlier Pressed is ignored. DragFrequencyStep turns the x position into
      // a frequency step.
      if (!dragging_) return;
      const int step = DragFrequencyStep(pos.x());
      if (step != mirror_[selected()][dragSide_]) FrequencyChange(dragSide_, step);
    });
    connect(h, &GraphHandle::Released, this, [this] {
      dragging_ = false;
      ctx.editor.history().EndGesture();
    });
    h->keyMoved = [this, k](HandleKey key, bool tenSteps) { return KeyMove(k, key, tenSteps); };
    h->keyRunEnded = [this] { keyRun_.End(); };
  }
  InstallRefreshes();
}

void XOverPage::InstallRefreshes() {
  Binding(kLinkBinding).SetRefresh([this](BRWin&, int v) {
    RefreshGuard guard(ctx.screens);
    link_->setChecked(v != 0);
  });
  Binding(kBandNameBinding).SetRefresh([this](BRWin&, int v) {
    RefreshGuard guard(ctx.screens);
    // Names 21..27 have no text in the list: no selection.
    bandName_->setCurrentIndex(v < bandName_->count() ? v : -1);
  });
  for (int side = 0; side < 2; ++side) {
    Binding(side == kHp ? kHPTypeBinding : kLPTypeBinding).SetRefresh([this, side](BRWin&, int v) {
      {
        RefreshGuard guard(ctx.screens);
        type_[side]->setCurrentIndex(v);
      }
      graph_->update();
    });
  }
  for (int o = 0; o < kXOverOutputs; ++o) {
    for (int side = 0; side < 2; ++side) {
      // Output o's HP/LP refresh updates the mirror and the handle. The fields are updated only
      // when o is the selected output.
      Binding(HandleBinding(o, side)).SetRefresh([this, o, side](BRWin&, int v) {
        if (v == mirror_[o][side]) return;
        mirror_[o][side] = v;
        if (o == selected()) ShowFrequency(side);
        handles_[2 * o + side]->move(XOverHandleLeft(v), handles_[2 * o + side]->y());
        DescribeHandle(2 * o + side);
        graph_->update();
      });
    }
  }
}

void XOverPage::PageShown() {
  // Only output channels are enabled. All of them are unpressed here, and SelectOutput then
  // presses the selected one.
  for (int c = 0; c < kChannelCount; ++c) {
    ctx.window.selectButton(c)->setEnabled(c >= kFirstOutputChannel);
    ctx.window.SetSelectPressed(c, false);
  }
  // The mirrors take the parameters now rather than at the next drain, so the handles do not
  // jump after the page appears.
  for (int o = 0; o < kXOverOutputs; ++o)
    for (int side = 0; side < 2; ++side) mirror_[o][side] = Binding(HandleBinding(o, side)).Value();
  SelectOutput(selected());
}

void XOverPage::SelectButton(int channel) {
  // Input channels are ignored on this page.
  if (channel >= kFirstOutputChannel) SelectOutput(channel - kFirstOutputChannel);
}

void XOverPage::ApplicationActivated() {
  // The page reloads only when its screen is the current one.
  if (ctx.screens.CurrentScreen == kScreenXOver) PageShown();
}

// Shows kScreenXOver for module kFirstOutputModix + output. It then places the handles, fills both
// frequency fields and redraws the graph.
void XOverPage::SelectOutput(int output) {
  ctx.selectedOutput = output;
  ctx.window.SetSelectPressed(kFirstOutputChannel + output, true);
  ctx.screens.ShowScreen(kScreenXOver, kFirstOutputModix + output);
  PlaceHandles();
  ShowFrequency(kHp);
  ShowFrequency(kLp);
  graph_->update();
}

// PlaceXOverHandles decides each handle's position, opacity and visibility from every output's
// colour index and steps. All handles take the selected output's colour, and visible ones are
// raised above the rest.
void XOverPage::PlaceHandles() {
  const Model& model = ctx.editor.model();
  std::array<int, kXOverOutputs> colour{}, hp{}, lp{};
  for (int o = 0; o < kXOverOutputs; ++o) {
    colour[o] = ctx.window.ColourIndex(kFirstOutputChannel + o);
    hp[o] = mirror_[o][kHp];
    lp[o] = mirror_[o][kLp];
  }
  const XOverHandles placed = PlaceXOverHandles(colour, hp, lp, selected());
  const QColor c = ChannelColour(model, kFirstOutputChannel + selected());
  for (int k = 0; k < 2 * kXOverOutputs; ++k) {
    handles_[k]->move(placed[k].left, placed[k].top);
    handles_[k]->SetOpaque(placed[k].opaque);
    handles_[k]->SetColour(c);
    handles_[k]->setVisible(placed[k].visible);
    if (placed[k].visible) handles_[k]->raise();
    DescribeHandle(k);
  }
}

void XOverPage::DescribeHandle(int k) {
  const BRWin& b = Binding(HandleBinding(k / 2, k % 2));
  handles_[k]->setAccessibleDescription(
      Qs(ParameterCaption(b.modix, b.mcix) + ": " +
         FrequencyScale::Format(mirror_[k / 2][k % 2], ctx.number)));
}

// Like a handle press, a key on another output's handle first selects that output. The run is
// counted even when the step stays the same.
bool XOverPage::KeyMove(int k, HandleKey key, bool tenSteps) {
  const int output = k / 2, side = k % 2;
  const std::optional<HandleKeyMove> move =
      MoveHandleByKey(key, tenSteps, {mirror_[output][side], kMaxFreqStep});
  if (!move) return false;
  const BRWin& b = Binding(HandleBinding(output, side));
  keyRun_.Press(ParameterCaption(b.modix, b.mcix));
  if (output != selected()) {
    ctx.window.SetSelectPressed(kFirstOutputChannel + selected(), false);
    SelectOutput(output);
  }
  if (move->step != mirror_[output][side]) FrequencyChange(side, move->step);
  return true;
}

void XOverPage::ShowFrequency(int side) {
  freq_[side]->Show(
      QString::fromStdString(FrequencyScale::Format(mirror_[selected()][side], ctx.number)));
}

// The mirror is set before Edit, so when the binding's refresh gets this step it matches mirror_
// and returns early.
void XOverPage::FrequencyChange(int side, int step) {
  const int o = selected();
  mirror_[o][side] = step;
  ShowFrequency(side);
  GraphHandle* h = handles_[2 * o + side];
  h->move(XOverHandleLeft(step), h->y());
  DescribeHandle(2 * o + side);
  Binding(HandleBinding(o, side)).Edit(step);
  graph_->update();
}

}  // namespace

EditorPage* MakeXOverPage(PageContext& context) {
  return new XOverPage(context);
}

}  // namespace korvan
