// "EQ": the static equaliser of the shown channel: up to nine bands with a handle each on the
// response graph, the selected band's fields, and adding and deleting bands.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <algorithm>
#include <array>

#include "editor/editor.h"
#include "model/control_ids.h"
#include "model/control_names.h"
#include "model/eq_bands.h"
#include "ui/graphs/field_widgets.h"
#include "ui/graphs/filter_page.h"
#include "ui/graphs/graph_handle.h"
#include "ui/graphs/response_graphs.h"
#include "ui/named.h"
#include "ui/pages/pages.h"
#include "ui/widgets/handle_focus.h"
#include "window/graph_geometry.h"
#include "window/graph_page_rules.h"

namespace korvan {
namespace {

// Binding layout of screen 3: on 0, band count 1, selected band 2, gains 3 to 11, frequencies 12
// to 20, then Q 21, slope 22 and kind 23.
constexpr int kBands = mc::kEqBands;
// Bindings of screen 3, in the order the screen holds them.
constexpr int kOnBinding = 0, kCountBinding = 1, kSelectedBinding = 2, kQBinding = 21,
              kSlopeBinding = 22, kKindBinding = 23;
// Band 0's gain is binding 3. The frequency below is offset by 12, so band 8's frequency is
// binding 20.
int GainBindingOf(int band) {
  return 3 + band;
}
int FreqBindingOf(int band) {
  return 12 + band;
}

// Object names that FilterPage gives the fields it builds for the selected band.
const FilterFieldNames kNames = {"EqGain", "EqGainSpin", "EqFreq", "EqFreqSpin", "lblQdB",
                                 "EqQ",    "EqQSpin",    "EqdB",   "EqKind"};

// A FilterPage whose gain, frequency, mirror and handle overrides all follow selected_. The same
// shared field logic therefore edits whichever band is selected.
class EqPage : public FilterPage {
 public:
  explicit EqPage(PageContext& context);

  void PageShown() override;

 protected:
  // Switching selected_ is enough to send FilterPage's gain and frequency edits to another band's
  // bindings.
  BRWin& GainBinding() override { return Binding(GainBindingOf(selected_)); }
  BRWin& FreqBinding() override { return Binding(FreqBindingOf(selected_)); }
  BRWin& QBinding() override { return Binding(kQBinding); }
  BRWin& SlopeBinding() override { return Binding(kSlopeBinding); }
  BRWin& KindBinding() override { return Binding(kKindBinding); }
  int& GainMirror() override { return gains_[selected_]; }
  int& FreqMirror() override { return freqs_[selected_]; }
  GraphHandle* Handle() override { return handles_[selected_]; }
  std::string HandleCaption() const override { return BandCaption(selected_); }

 private:
  BRWin& Binding(int index) { return ctx.screens.binding(kScreenEq, index); }
  int Module() const { return ctx.shownChannel + 1; }
  // The gain of the highest band in use. bands_ is clamped to at least 1, so the index is never
  // negative.
  int LastGain() const { return gains_[bands_ - 1]; }
  // Selecting a band; one the user selects also writes the selection and may drop a flat last
  // band.
  void SelectBand(int band, bool byUser);
  void SetBandCount(int bands);
  void AddBand();
  void DeleteBand();
  // "Output 3 EQ band 2": what an undo step on the band is called.
  std::string BandCaption(int band) const;
  void PlaceBandHandle(int band);
  void UpdateBandActions();
  void ActOn(const BandRequest& request);
  void InstallRefreshes();

  // Per-band copies of the device values, kept current by the refreshes in InstallRefreshes. They
  // are read by handle placement and by the add and delete rules.
  std::array<int, kBands> gains_{};
  std::array<int, kBands> freqs_{};
  std::array<GraphHandle*, kBands> handles_{};
  // Bands in use, from 1 to kBands. The first bands_ handles are visible.
  int bands_ = 1;
  int selected_ = 0;
  QCheckBox* on_;
  FieldEdit* number_;
  UpDown* numberSpin_;
  QMenu* menu_;
  QAction* add_;
  QAction* delete_;
};

EqPage::EqPage(PageContext& context) : FilterPage(context, kScreenEq, "TabEq", kNames, 26) {
  // Starting values until the first refreshes arrive.
  gains_.fill(mc::kZeroDbGain);
  freqs_.fill(180);
  graph_ = Named(new EqGraph(
                     ctx.editor.model(), EqGraph::Bands, [this] { return ctx.shownChannel; }, this),
                 "ChartEq");
  on_ = Named(new QCheckBox(QStringLiteral("On"), this), "cbEqOn", QStringLiteral("On"));
  on_->setGeometry(4, 4, 48, 18);
  AddCaption(this, QStringLiteral("Nr"), 54, 7, 16);
  number_ = Named(new FieldEdit(this), "EditEqNr", QStringLiteral("Nr"));
  // The field shows the 1-based band number.
  number_->setText(QStringLiteral("1"));
  number_->setGeometry(70, 3, 28, 20);
  numberSpin_ = Named(new UpDown(this), "EqNrSpin", QStringLiteral("Nr"));
  numberSpin_->setGeometry(98, 3, 18, 20);

  connect(on_, &QCheckBox::toggled, this, [this](bool on) {
    if (!ctx.screens.Refreshing) Binding(kOnBinding).Edit(on ? 1 : 0);
  });
  connect(number_, &QLineEdit::editingFinished, this, [this] {
    // The typed text is turned into a select or add request using the current count and last gain.
    // The field is then rewritten with the selected band, so text that leads nowhere is replaced.
    ActOn(BandNumberCommit(number_->text().toStdString(), bands_, LastGain()));
    number_->Show(QString::number(selected_ + 1));
    number_->Remember();
  });
  connect(numberSpin_, &UpDown::Stepped, this,
          [this](int d) { ActOn(BandNumberStep(selected_, d, bands_, LastGain())); });

  menu_ = Named(new QMenu(this), "PopupMenu1");
  add_ = new QAction(QStringLiteral("Add band"), this);
  add_->setObjectName(QStringLiteral("AddBand"));
  // Insert adds a band and Ctrl+Delete deletes the selected one, from the menu or as shortcuts.
  add_->setShortcut(QKeySequence(Qt::Key_Insert));
  delete_ = new QAction(QStringLiteral("Delete band"), this);
  delete_->setObjectName(QStringLiteral("DeleteBand"));
  delete_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
  menu_->addAction(add_);
  menu_->addSeparator();
  menu_->addAction(delete_);
  // The shortcuts act only while this page is the one shown.
  addAction(add_);
  addAction(delete_);
  connect(add_, &QAction::triggered, this, [this] { AddBand(); });
  connect(delete_, &QAction::triggered, this, [this] { DeleteBand(); });
  // Enabled states are brought up to date each time the menu opens.
  connect(menu_, &QMenu::aboutToShow, this, [this] { UpdateBandActions(); });
  graph_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(graph_, &QWidget::customContextMenuRequested, this,
          [this](QPoint pos) { menu_->popup(graph_->mapToGlobal(pos)); });

  for (int b = 0; b < kBands; ++b) {
    // Handles are named ImgBand1, ImgBand2 and so on, in 1-based band order.
    auto* h = Named(new GraphHandle(this), ("ImgBand" + std::to_string(b + 1)).c_str());
    // Hidden until SetBandCount includes the band.
    h->setVisible(false);
    handles_[b] = h;
    connect(h, &GraphHandle::Pressed, this, [this, b] {
      // Selecting the band and moving it is one undo step.
      ctx.editor.history().BeginGesture(BandCaption(b));
      dragging_ = true;
      SelectBand(b, true);
      handles_[b]->SetDrawn(false);
    });
    connect(h, &GraphHandle::Moved, this, [this](QPoint pos) {
      if (dragging_) DragTo(pos);
    });
    connect(h, &GraphHandle::Released, this, [this, b] {
      ctx.editor.history().EndGesture();
      dragging_ = false;
      handles_[b]->SetDrawn(true);
      graph_->update();
    });
    // Keys on a band's handle select the band first, in the same undo step.
    h->keyMoved = [this, b](HandleKey key, bool tenSteps) {
      if (b != selected_) {
        keyRun_->Press(BandCaption(b));
        SelectBand(b, true);
      }
      return KeyMove(key, tenSteps);
    };
    h->keyRunEnded = [this] { keyRun_->End(); };
    PlaceBandHandle(b);
  }
  // Matches the starting state of one band with band 0 selected.
  handles_[0]->setVisible(true);
  handles_[0]->SetOpaque(true);
  InstallRefreshes();
}

void EqPage::InstallRefreshes() {
  Binding(kOnBinding).SetRefresh([this](BRWin&, int v) {
    RefreshGuard guard(ctx.screens);
    on_->setChecked(v != 0);
  });
  // The binding holds the count minus one, so 0 means one band and 2 means three bands.
  Binding(kCountBinding).SetRefresh([this](BRWin&, int v) { SetBandCount(v + 1); });
  // A selection from the device is shown without being written back, and it never drops a band.
  Binding(kSelectedBinding).SetRefresh([this](BRWin&, int v) { SelectBand(v, false); });
  for (int b = 0; b < kBands; ++b) {
    Binding(GainBindingOf(b)).SetRefresh([this, b](BRWin&, int v) {
      gains_[b] = v;
      if (b == selected_) ShowGain();
      PlaceBandHandle(b);
      // The add rule depends on the last band's gain, so every gain change rechecks the actions.
      UpdateBandActions();
      graph_->update();
    });
    Binding(FreqBindingOf(b)).SetRefresh([this, b](BRWin&, int v) {
      freqs_[b] = v;
      if (b == selected_) ShowFreq();
      PlaceBandHandle(b);
      graph_->update();
    });
  }
  Binding(kQBinding).SetRefresh([this](BRWin&, int v) { RefreshQ(v); });
  Binding(kSlopeBinding).SetRefresh([this](BRWin&, int v) { RefreshSlope(v); });
  Binding(kKindBinding).SetRefresh([this](BRWin&, int v) { RefreshKind(v); });
}

void EqPage::PageShown() {
  ShowChannelButtons();
  const QColor colour = ChannelColour(ctx.editor.model(), ctx.shownChannel);
  // All handles take the shown channel's colour.
  for (GraphHandle* h : handles_) h->SetColour(colour);
  ctx.screens.ShowScreen(kScreenEq, Module());
  for (int b = 0; b < kBands; ++b) PlaceBandHandle(b);
  // Selecting again as the user writes the selection to the device and points the screens at this
  // module's band.
  SelectBand(selected_, true);
  graph_->update();
}

void EqPage::SelectBand(int band, bool byUser) {
  // A selection outside 0 to kBands - 1 is ignored.
  if (band < 0 || band >= kBands) return;
  if (byUser) Binding(kSelectedBinding).Edit(band);
  handles_[selected_]->SetOpaque(false);
  selected_ = band;
  // Only the selected handle is opaque. raise keeps it above overlapping handles.
  handles_[band]->SetOpaque(true);
  handles_[band]->raise();
  ctx.screens.SetEqSelectedBand(band);
  // Tells the screens which band of this module is selected, before the fields are rewritten from
  // the new band's mirrors.
  ctx.screens.RetargetBand(Module(), band);
  ShowGain();
  ShowFreq();
  number_->Show(QString::number(band + 1));
  graph_->update();
  // The count binding is written as the new count minus one. With 4 bands it gets 2 and the page
  // keeps 3.
  if (byUser && RemovesLastBand(band, bands_, LastGain())) {
    Binding(kCountBinding).Edit(bands_ - 2);
    SetBandCount(bands_ - 1);
  }
}

void EqPage::SetBandCount(int bands) {
  // Values outside the range are clamped, so 0 gives one band.
  bands_ = std::clamp(bands, 1, kBands);
  for (int b = 0; b < kBands; ++b) handles_[b]->setVisible(b < bands_);
  UpdateBandActions();
  graph_->update();
}

void EqPage::AddBand() {
  if (!CanAddBand(bands_, LastGain())) return;
  // The current count is written, which equals the new count minus one. With 3 bands, 3 is written
  // and the count becomes 4.
  Binding(kCountBinding).Edit(bands_);
  SetBandCount(bands_ + 1);
  // bands_ has already grown here, so the new last band is selected.
  SelectBand(bands_ - 1, true);
}

void EqPage::DeleteBand() {
  if (!CanDeleteBand(bands_)) return;
  // The page follows the moved bands, the count and the selection through its bindings.
  Model& model = ctx.editor.model();
  EditHistory& history = ctx.editor.history();
  // The whole deletion is one undo step, named for example "Delete " followed by the band caption.
  history.BeginStep("Delete " + BandCaption(selected_));
  DeleteEqBand(model, model.Module(Module()), selected_);
  history.EndStep();
}

std::string EqPage::BandCaption(int band) const {
  return ChannelName(Module()) + " EQ band " + std::to_string(band + 1);
}

void EqPage::ActOn(const BandRequest& request) {
  // Requests of any other kind do nothing.
  if (request.kind == BandRequest::Select) SelectBand(request.band, true);
  if (request.kind == BandRequest::Add) AddBand();
}

void EqPage::PlaceBandHandle(int band) {
  // The handle's position is worked out from the band's mirrored frequency and gain.
  const HandlePos pos = EqHandlePos(freqs_[band], gains_[band]);
  handles_[band]->move(pos.left, pos.top);
  handles_[band]->setAccessibleDescription(
      HandleDescription(BandCaption(band), freqs_[band], gains_[band]));
}

void EqPage::UpdateBandActions() {
  // Used both when the menu opens and after the count or a gain changes.
  add_->setEnabled(CanAddBand(bands_, LastGain()));
  delete_->setEnabled(CanDeleteBand(bands_));
}

}  // namespace

EditorPage* MakeEqPage(PageContext& context) {
  return new EqPage(context);
}

}  // namespace korvan
