// "Dyn 1": the single filter of the shown channel's dynamic EQ, with its response graph and
// handle.

#include <QCheckBox>

#include "editor/editor.h"
#include "model/control_ids.h"
#include "model/control_names.h"
#include "ui/graphs/filter_page.h"
#include "ui/graphs/graph_handle.h"
#include "ui/graphs/response_graphs.h"
#include "ui/named.h"
#include "ui/pages/pages.h"
#include "ui/widgets/handle_focus.h"

namespace korvan {
namespace {

// Bindings of screen 4, in the order the screen holds them.
constexpr int kOnBinding = 0, kGainBinding = 1, kFreqBinding = 2, kQBinding = 3, kSlopeBinding = 4,
              kKindBinding = 5;

// Object names that FilterPage gives the gain, frequency, Q, slope and kind widgets it builds for
// this page.
const FilterFieldNames kNames = {"DynGain", "DynGainSpin", "DynFreq", "DynFreqSpin", "lblDynQdB",
                                 "DynQ",    "DynQSpin",    "DynEqdB", "DynKind"};

// A FilterPage with a single filter. FilterPage's shared gain, frequency, Q, slope and kind logic
// reaches this page's bindings, mirrors and handle through the overrides below.
class Dyn1Page : public FilterPage {
 public:
  explicit Dyn1Page(PageContext& context);

  void PageShown() override;

 protected:
  // Each binding is a fixed index on screen 4, because this page never switches between filters.
  BRWin& GainBinding() override { return Binding(kGainBinding); }
  BRWin& FreqBinding() override { return Binding(kFreqBinding); }
  BRWin& QBinding() override { return Binding(kQBinding); }
  BRWin& SlopeBinding() override { return Binding(kSlopeBinding); }
  BRWin& KindBinding() override { return Binding(kKindBinding); }
  // Returned by reference, so FilterPage reads and writes the same copy that the gain refresh
  // below keeps current.
  int& GainMirror() override { return gain_; }
  int& FreqMirror() override { return freq_; }
  GraphHandle* Handle() override { return handle_; }
  // ChannelName takes a 1-based number while shownChannel is 0-based, so shownChannel 0 gives
  // ChannelName(1) followed by " dynamic EQ".
  std::string HandleCaption() const override {
    return ChannelName(ctx.shownChannel + 1) + " dynamic EQ";
  }

 private:
  BRWin& Binding(int index) { return ctx.screens.binding(kScreenDyn1, index); }

  // Starting values until the first refresh from the bindings overwrites them.
  int gain_ = mc::kZeroDbGain;
  int freq_ = 180;
  QCheckBox* on_;
  GraphHandle* handle_;
};

Dyn1Page::Dyn1Page(PageContext& context) : FilterPage(context, kScreenDyn1, "TabDyn1", kNames, 26) {
  // The graph asks for the channel through a lambda on every paint, so it follows changes of
  // shownChannel without being rebuilt.
  graph_ =
      Named(new EqGraph(
                ctx.editor.model(), EqGraph::Dynamic, [this] { return ctx.shownChannel; }, this),
            "ChartDyn");
  on_ = Named(new QCheckBox(QStringLiteral("On"), this), "cbDynEqOn", QStringLiteral("On"));
  on_->setGeometry(4, 4, 60, 18);
  connect(on_, &QCheckBox::toggled, this, [this](bool on) {
    // No edit is sent while the screens are refreshing, such as when the On refresh below sets the
    // box under a RefreshGuard.
    if (!ctx.screens.Refreshing) Binding(kOnBinding).Edit(on ? 1 : 0);
  });
  handle_ = Named(new GraphHandle(this), "ImgDyn1");
  // The page's only handle is always the selected one, so it is opaque from the start.
  handle_->SetOpaque(true);
  PlaceHandle();
  handle_->keyMoved = [this](HandleKey key, bool tenSteps) { return KeyMove(key, tenSteps); };
  // Closes the run of key moves that KeyMove opened.
  handle_->keyRunEnded = [this] { keyRun_->End(); };
  connect(handle_, &GraphHandle::Pressed, this, [this] {
    // Everything done between Pressed and Released is recorded as one undo gesture.
    ctx.editor.history().BeginGesture();
    dragging_ = true;
    handle_->SetDrawn(false);
  });
  connect(handle_, &GraphHandle::Moved, this, [this](QPoint pos) {
    // Moves only count after a press has set dragging_.
    if (dragging_) DragTo(pos);
  });
  connect(handle_, &GraphHandle::Released, this, [this] {
    ctx.editor.history().EndGesture();
    dragging_ = false;
    handle_->SetDrawn(true);
    // Repaints the graph once the handle is drawn again.
    graph_->update();
  });

  Binding(kOnBinding).SetRefresh([this](BRWin&, int v) {
    RefreshGuard guard(ctx.screens);
    on_->setChecked(v != 0);
  });
  // Stores the device value in the mirror that GainMirror exposes before the field is rewritten
  // and the handle is placed from it.
  Binding(kGainBinding).SetRefresh([this](BRWin&, int v) {
    gain_ = v;
    ShowGain();
    PlaceHandle();
    graph_->update();
  });
  Binding(kFreqBinding).SetRefresh([this](BRWin&, int v) {
    freq_ = v;
    ShowFreq();
    PlaceHandle();
    graph_->update();
  });
  // Q, slope and kind use FilterPage's shared refreshes, because their widgets are built there.
  Binding(kQBinding).SetRefresh([this](BRWin&, int v) { RefreshQ(v); });
  Binding(kSlopeBinding).SetRefresh([this](BRWin&, int v) { RefreshSlope(v); });
  Binding(kKindBinding).SetRefresh([this](BRWin&, int v) { RefreshKind(v); });
}

void Dyn1Page::PageShown() {
  ShowChannelButtons();
  // Recoloured on each show, since the shown channel may have changed while the page was hidden.
  handle_->SetColour(ChannelColour(ctx.editor.model(), ctx.shownChannel));
  // The screen takes a 1-based module number, for example module 1 for shownChannel 0.
  ctx.screens.ShowScreen(kScreenDyn1, ctx.shownChannel + 1);
  PlaceHandle();
  graph_->update();
}

}  // namespace

// Factory handing the page to the caller as an EditorPage.
EditorPage* MakeDyn1Page(PageContext& context) {
  return new Dyn1Page(context);
}

}  // namespace korvan
