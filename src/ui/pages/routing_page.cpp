/*
 * Builds the Routing page, which shows four inputs feeding six outputs. Each input row has buttons
 * that jump to that input's EQ, Dyn EQ or Long Delay page. Each output row has a source list, four
 * coloured bars and buttons that jump to that output's other pages. When the user picks a source,
 * Chosen writes it to the output's screen binding. Any change to that parameter, from whatever
 * source, comes back through the binding's refresh to Follow, which moves the list under a
 * RefreshGuard so that Chosen does not write the value again. Redraw turns the six list indices
 * into bars and the routing picture.
 */
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <algorithm>
#include <array>
#include <functional>

#include "editor/editor.h"
#include "model/control_ids.h"
#include "model/list_scales.h"
#include "ui/main_window.h"
#include "ui/named.h"
#include "ui/pages/long_delay_page.h"
#include "ui/pages/pages.h"
#include "ui/widgets/routing_picture.h"
#include "window/setup_rules.h"

namespace korvan {
namespace {

constexpr int kPictureLeft = 150;
constexpr int kPictureTop = 8;
// Vertical offsets of the input and output rows within the picture. A row's widgets sit at
// kPictureTop + offset - 10; for example, input 0 is at 8 + 12 - 10 = 10.
constexpr int kInputY[4] = {12, 68, 124, 178};
constexpr int kOutputY[6] = {5, 41, 77, 113, 149, 185};
// Index s in both colour tables is routing source s, so bar names and bar colours line up with the
// list items.
constexpr const char* kColourNames[4] = {"Red", "Yellow", "Blue", "Green"};
constexpr const char* kColourCss[4] = {"#ff0000", "#ffff00", "#0000ff", "#008000"};

class RoutingPage : public EditorPage {
 public:
  explicit RoutingPage(PageContext& context) : EditorPage(context, kScreenRouting, "TabRouting") {
    picture_ = new RoutingPicture(this);
    picture_->move(kPictureLeft, kPictureTop);
    BuildInputs();
    BuildOutputs();
    for (int out = 0; out < 6; ++out) {
      BRWin& b = ctx.screens.binding(kScreenRouting, out);
      // Binding index out on kScreenRouting is output out's source parameter, so its refresh is
      // tied to that output's list.
      b.SetRefresh([this, out](BRWin&, int v) { Follow(out, v); });
    }
    Redraw(false);  // the select buttons are made after the pages
  }

  // No single channel is selected on this page, so every channel's select button is unpressed and
  // disabled.
  void PageShown() override {
    EditorPage::PageShown();
    for (int c = 0; c < kChannelCount; ++c) {
      ctx.window.SetSelectPressed(c, false);
      ctx.window.selectButton(c)->setEnabled(false);
    }
    Redraw();
  }

 private:
  // The 20-pixel-high button runs choose before ShowPage, so the channel, output or panel that
  // choose sets is already in place when the page switches.
  QPushButton* Jump(const char* name, const char* caption, const QString& description, int x, int y,
                    int w, int page, std::function<void()> choose) {
    auto* b = Named(new QPushButton(QString::fromLatin1(caption), this), name, description);
    b->setGeometry(x, y, w, 20);
    connect(b, &QPushButton::clicked, this, [this, page, choose = std::move(choose)] {
      choose();
      ctx.window.ShowPage(page);
    });
    return b;
  }

  // Input c's EQ and Dyn EQ buttons set shownChannel to c (0 to 3). Its Delay button selects the
  // input panel of the Long Delay page. Input B's caption uses "#a08000" instead of its bar
  // colour.
  void BuildInputs() {
    const char* eq[4] = {"REqA", "REqB", "REqC", "REqSum"};
    const char* dyn[4] = {"RDEqA", "RDEqB", "RDEqC", "Button3"};
    const char* delay[4] = {"RDelayA", "RDelayB", "RDelayC", "RDelaySum"};
    for (int c = 0; c < 4; ++c) {
      const int y = kPictureTop + kInputY[c] - 10;
      const QString name = QString::fromLatin1(ChannelCaption(c));
      auto* label = new QLabel(name, this);
      label->setGeometry(2, y, 28, 20);
      label->setStyleSheet(QStringLiteral("font-weight: bold; color: %1;")
                               .arg(QLatin1String(c == 1 ? "#a08000" : kColourCss[c])));
      Jump(eq[c], "EQ", "EQ of input " + name, 30, y, 30, MainWindow::kEq,
           [this, c] { ctx.shownChannel = c; });
      Jump(dyn[c], "Dyn EQ", "Dyn EQ of input " + name, 62, y, 46, MainWindow::kDyn1,
           [this, c] { ctx.shownChannel = c; });
      Jump(delay[c], "Delay", "Delay of input " + name, 110, y, 38, MainWindow::kLongDelay,
           [this] { SetLongDelayPanel(ctx.window.page(MainWindow::kLongDelay), false); });
    }
  }

  // Output rows start at x = 212. EQ and Dyn EQ set shownChannel to 4 + out, so the outputs come
  // after the four inputs in channel numbering. X-Over and Limiter set selectedOutput to out
  // instead.
  void BuildOutputs() {
    const int left = kPictureLeft + 62;
    for (int out = 0; out < 6; ++out) {
      const int y = kPictureTop + kOutputY[out] - 10;
      const QString n = QString::number(out + 1);
      for (int s = 0; s < 4; ++s) {
        // Bars are named colour plus output number, such as "Red1". They start hidden and are
        // lowered behind the row's other widgets.
        auto* bar = Named(new QFrame(this), (kColourNames[s] + std::to_string(out + 1)).c_str());
        bar->setGeometry(left, y + 5, 320, 10);
        bar->setStyleSheet(QStringLiteral("background: %1;").arg(QLatin1String(kColourCss[s])));
        bar->setVisible(false);
        bar->lower();
        bars_[out][s] = bar;
      }
      auto* label = new QLabel(n, this);
      label->setGeometry(left + 2, y, 12, 20);
      auto* list = Named(new QComboBox(this), ("Routing" + std::to_string(out + 1)).c_str(),
                         "Source of output " + n);
      for (int s = 0; s < RoutingScale.Steps(); ++s) list->addItem(Qs(RoutingScale.Format(s)));
      list->setGeometry(left + 14, y, 54, 20);
      connect(list, &QComboBox::currentIndexChanged, this,
              [this, out](int item) { Chosen(out, item); });
      lists_[out] = list;
      const auto tag = out;
      Jump(("RXOver" + std::to_string(out + 1)).c_str(), "X-Over", "X-Over of output " + n,
           left + 70, y, 46, MainWindow::kXOver, [this, tag] { ctx.selectedOutput = tag; });
      Jump(("REq" + std::to_string(out + 1)).c_str(), "EQ", "EQ of output " + n, left + 118, y, 30,
           MainWindow::kEq, [this, tag] { ctx.shownChannel = 4 + tag; });
      Jump(("RDEq" + std::to_string(out + 1)).c_str(), "Dyn EQ", "Dyn EQ of output " + n,
           left + 150, y, 46, MainWindow::kDyn1, [this, tag] { ctx.shownChannel = 4 + tag; });
      Jump(("RDlim" + std::to_string(out + 1)).c_str(), "Limiter", "Limiter of output " + n,
           left + 198, y, 46, MainWindow::kLimiter, [this, tag] { ctx.selectedOutput = tag; });
      Jump(("RDelay" + std::to_string(out + 1)).c_str(), "Delay", "Delay of output " + n,
           left + 246, y, 40, MainWindow::kLongDelay,
           [this] { SetLongDelayPanel(ctx.window.page(MainWindow::kLongDelay), true); });
    }
  }

  // A user's choice in a list.
  void Chosen(int out, int item) {
    // Nothing is written while a refresh moves the list (see Follow) or when the index is -1.
    if (ctx.screens.Refreshing || item < 0) return;
    ctx.screens.binding(kScreenRouting, out).Edit(item);
    Redraw();
  }

  // Parameter 65 of an output changed, from any source.
  void Follow(int out, int value) {
    {
      // The guard makes Chosen ignore the change signal, so a value that comes in is not written
      // back as an edit.
      RefreshGuard guard(ctx.screens);
      lists_[out]->setCurrentIndex(value);
    }
    Redraw();
    // X-Over and Display are rebuilt through PageShown when one of them is showing, so they
    // reflect the new routing.
    const int shown = ctx.window.currentPageIndex();
    if (shown == MainWindow::kXOver || shown == MainWindow::kDisplay)
      ctx.window.page(shown)->PageShown();
  }

  // Index -1, or any step above 3, is clamped into the four sources; for example, -1 shows bar 0
  // (Red). Only the constructor passes false.
  void Redraw(bool selectColours = true) {
    std::array<int, 6> sources{};
    for (int out = 0; out < 6; ++out) {
      const int s = std::clamp(lists_[out]->currentIndex(), 0, 3);
      sources[out] = s;
      for (int c = 0; c < 4; ++c) bars_[out][c]->setVisible(c == s);
    }
    picture_->SetSources(sources);
    if (selectColours) ctx.window.UpdateSelectColours();
  }

  RoutingPicture* picture_ = nullptr;
  std::array<QComboBox*, 6> lists_{};
  std::array<std::array<QFrame*, 4>, 6> bars_{};
};

}  // namespace

EditorPage* MakeRoutingPage(PageContext& context) {
  return new RoutingPage(context);
}

}  // namespace korvan
