/*
 * Builds the fixed-size main window: menus, ten stacked editor pages with tab buttons, channel
 * select buttons, channel strips and status panels, and wires them to the editor. The editor
 * reaches the window through screen-binding refreshes and the UiTargets callbacks installed here;
 * the destructor clears those targets. Page changes go through ShowPage, which re-enables every
 * select button before the page's PageShown runs. A select click presses buttons by the effect for
 * the current screen, tells the page, then edits the strip binding. Closing shuts the editor down
 * and ends the event loop.
 */
#include "ui/main_window.h"

#include <QActionGroup>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "editor/editor.h"
#include "model/control_ids.h"
#include "ui/accessible_widgets.h"
#include "ui/backups_window.h"
#include "ui/channel_strip.h"
#include "ui/connect_window.h"
#include "ui/edit_menu.h"
#include "ui/measurements_window.h"
#include "ui/named.h"
#ifdef KORVAN_WITH_OSC
#include "ui/osc_dialog.h"
#endif
#include "ui/pages/pages.h"
#include "ui/preset_menus.h"
#include "ui/qt_ui.h"
#include "ui/tab_order.h"
#include "ui/widgets/vu_meter.h"
#include "ui/zoom_menu.h"

namespace korvan {
namespace {

constexpr const char* kPageCaptions[MainWindow::kPageCount] = {
    "Display", "Sum / Setup", "Routing", "X-Over", "EQ",
    "Dyn 1",   "Dyn 2",       "Limiter", "Long Delay", "Short Delay"};

// Page area and select bars inside the 632 x 400 client area above the status bar.
constexpr QRect kPageArea{74, 2, 556, 206};
constexpr int kTabTop = 210;
constexpr int kStripTop = 250;

// A decimal comma in the system locale gives ',' and any other decimal point gives '.'.
NumberFormat SystemNumberFormat() {
  const QString point = QLocale().decimalPoint();
  return NumberFormat{point == QStringLiteral(",") ? ',' : '.'};
}

}  // namespace

MainWindow::MainWindow(Editor& editor, QtUi& ui, Settings& settings)
    : QMainWindow(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                               Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      editor_(editor),
      ui_(ui),
      settings_(settings),
      ctx_{editor, editor.BuildScreens(), *this, SystemNumberFormat(), 0, 0, 0, {}} {
  setObjectName(QStringLiteral("Form1"));
  InstallAccessibleInterfaces();
  setWindowTitle(QStringLiteral("Korvan Remote: Stand Alone Mode"));
  ui_.SetParentWindow(this);

  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("Client"));
  // The 20 pixels taken off match the status bar's fixed height set in BuildStatusBar.
  client->setFixedSize(kClientWidth, kClientHeight - 20);
  setCentralWidget(client);
  // The order matters: InstallRefreshes needs strips_, InstallUiTargets needs panels_, edited_ and
  // quickSync_, and PresetMenus needs the store and recall submenus made in BuildMenus.
  BuildMenus();
  BuildPages(client);
  BuildSelectBars(client);
  BuildStrips(client);
  BuildStatusBar();
  InstallRefreshes();
  InstallUiTargets();
  connect_ = new ConnectWindow(editor_, ui_, settings_, this);
  presets_ = new PresetMenus(editor_, ui_, storeInternal_, storeCard_, recallInternal_,
                             recallCard_, this);
  QMenu* options = nullptr;
  // The Options menu is found by its caption, so renaming it in BuildMenus leaves options null for
  // the windows below.
  for (QAction* a : menuBar()->actions())
    if (a->text() == QLatin1String("&Options")) options = a->menu();
  backups_ = new BackupsWindow(editor_, options, this);
  new MeasurementsWindow(*this, options);
  zoom_ = new ZoomMenu(options, this, settings_);
#ifdef KORVAN_WITH_OSC
  osc_ = new OscDialog(editor_, settings_, options, statusBar(), this);
#endif
  InstallEditing(*this, ui_);

  connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
    // The page being shown is told each time the application becomes active again.
    if (s == Qt::ApplicationActive && currentPage()) currentPage()->ApplicationActivated();
  });
  UpdateSelectColours();
  // Tab order follows reading order and is set only once every widget exists.
  for (EditorPage* p : pages_) OrderTabsByReading(p);
  OrderDialogTabsByReading();
  ShowPage(kRouting);
  // Fixed to sizeHint after everything is built, so the size includes the menu bar and status bar.
  setFixedSize(sizeHint());
}

MainWindow::~MainWindow() {
  // Cleared so callbacks from the editor no longer reach this window's widgets after it is
  // destroyed.
  ui_.targets = {};
  ui_.SetParentWindow(nullptr);
}

void MainWindow::BuildMenus() {
  QMenuBar* bar = menuBar();
  // Every top-level menu and divider fits in the window's width.
  bar->setStyleSheet(QStringLiteral("QMenuBar { spacing: 0px; } QMenuBar::item { padding: 2px 3px; }"));
  QMenu* file = bar->addMenu(QStringLiteral("&File"));
  auto fileItem = [&](const char* caption, const char* name, const QKeySequence& keys,
                      bool (FileCommands::*command)()) {
    QAction* a = file->addAction(QString::fromUtf8(caption));
    a->setObjectName(QString::fromLatin1(name));
    a->setShortcut(keys);
    // The member pointer is applied to editor_.files() each time the action fires, not at build
    // time.
    connect(a, &QAction::triggered, this, [this, command] { (editor_.files().*command)(); });
  };
  fileItem("Load Set", "Load", QKeySequence(Qt::CTRL | Qt::Key_O), &FileCommands::LoadSet);
  fileItem("Save Set", "SaveSet", QKeySequence(Qt::CTRL | Qt::Key_W), &FileCommands::SaveSet);
  fileItem("Save Set As..", "SaveSetAs", QKeySequence(Qt::CTRL | Qt::Key_R),
           &FileCommands::SaveSetAs);
  file->addSeparator();
  fileItem("Load Internal Presets", "LoadIntPresets", QKeySequence(Qt::CTRL | Qt::Key_L),
           &FileCommands::LoadInternalPresets);
  fileItem("Save Internal Presets", "SavePreset", QKeySequence(Qt::CTRL | Qt::Key_S),
           &FileCommands::SaveInternalPresets);
  fileItem("Save Internal Presets As..", "SavePreAs", QKeySequence(Qt::CTRL | Qt::Key_A),
           &FileCommands::SaveInternalPresetsAs);
  file->addSeparator();
  fileItem("Load Card Presets", "LoadCardPresets", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_L),
           &FileCommands::LoadCardPresets);
  fileItem("Save Card Presets", "SaveCardPresets", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S),
           &FileCommands::SaveCardPresets);
  fileItem("Save Card Presets As..", "SaveCardPresetsAs",
           QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_A), &FileCommands::SaveCardPresetsAs);
  file->addSeparator();
  QAction* quit = file->addAction(QStringLiteral("Quit"));
  quit->setObjectName(QStringLiteral("Quit"));
  connect(quit, &QAction::triggered, this, &QWidget::close);

  // A disabled "|" item between top-level entries, visible but never triggered.
  auto divider = [bar] {
    QAction* a = bar->addAction(QStringLiteral("|"));
    a->setEnabled(false);
  };
  QMenu* store = bar->addMenu(QStringLiteral("&Store to.."));
  storeInternal_ = store->addMenu(QStringLiteral("Store To &Internal Presets"));
  storeInternal_->setObjectName(QStringLiteral("StoreToIntP"));
  storeCard_ = store->addMenu(QStringLiteral("Store To &Card Presets"));
  storeCard_->setObjectName(QStringLiteral("StoreToCardP"));
  divider();
  QMenu* recall = bar->addMenu(QStringLiteral("&Recall nr.."));
  recallInternal_ = recall->addMenu(QStringLiteral("Recall From &Internal Presets"));
  recallInternal_->setObjectName(QStringLiteral("RecallIntP"));
  recallCard_ = recall->addMenu(QStringLiteral("Recall From &Card Presets"));
  recallCard_->setObjectName(QStringLiteral("RecallCardP"));
  divider();
  QAction* connection = bar->addAction(QStringLiteral("&Connect"));
  connection->setObjectName(QStringLiteral("Connection1"));
  connect(connection, &QAction::triggered, this, [this] { editor_.ShowConnectDialog(); });
  divider();
  quickSync_ = bar->addAction(QStringLiteral("Quick Synchronize To KVN"));
  quickSync_->setObjectName(QStringLiteral("SyncToKVN"));
  quickSync_->setEnabled(false);
  connect(quickSync_, &QAction::triggered, this, [this] { editor_.SyncToKVNExecute(); });
  divider();
  QMenu* options = bar->addMenu(QStringLiteral("&Options"));
  // A QActionGroup is exclusive by default, so the two delay items behave as radio choices.
  auto* pair = new QActionGroup(this);
  delayInTime_ = options->addAction(QStringLiteral("Delay in &time ( ms )"));
  delayInDistance_ = options->addAction(QStringLiteral("Delay in &distance ( m / ft )"));
  delayInTime_->setObjectName(QStringLiteral("miDelayinT"));
  delayInDistance_->setObjectName(QStringLiteral("miDelayinM"));
  for (QAction* a : {delayInTime_, delayInDistance_}) {
    a->setCheckable(true);
    pair->addAction(a);
  }
  delayInTime_->setChecked(true);
  connect(delayInTime_, &QAction::triggered, this, [this] { SetDelayDisplayMode(0); });
  connect(delayInDistance_, &QAction::triggered, this, [this] {
    // Distance mode is 1 plus the DelayUnit setup value read at click time; a DelayUnit of 1 gives
    // mode 2.
    SetDelayDisplayMode(1 + editor_.model().SetupValue(mc::DelayUnit));
  });
  divider();
  QMenu* help = bar->addMenu(QStringLiteral("&Help"));
  QAction* hints = help->addAction(QStringLiteral("Hints"));
  hints->setObjectName(QStringLiteral("Help"));
  hints->setShortcut(QKeySequence(Qt::Key_F1));
  connect(hints, &QAction::triggered, this, &MainWindow::ShowHelp);
  QAction* about = help->addAction(QStringLiteral("&About"));
  about->setObjectName(QStringLiteral("About1"));
  connect(about, &QAction::triggered, this, &MainWindow::ShowAbout);
}

void MainWindow::BuildPages(QWidget* client) {
  stack_ = new QStackedWidget(client);
  stack_->setObjectName(QStringLiteral("PageControl1"));
  stack_->setGeometry(kPageArea);
  stack_->setFrameShape(QFrame::StyledPanel);
  // The makers' order is the page index order: pages_[i], stack index i and kPageCaptions[i] must
  // all match for ShowPage and the tabs.
  EditorPage* (*makers[kPageCount])(PageContext&) = {
      MakeDisplayPage, MakeSetupPage, MakeRoutingPage, MakeXOverPage, MakeEqPage,
      MakeDyn1Page, MakeDyn2Page, MakeLimiterPage, MakeLongDelayPage, MakeShortDelayPage};
  for (int i = 0; i < kPageCount; ++i) {
    pages_[i] = makers[i](ctx_);
    stack_->addWidget(pages_[i]);
  }
  // A child of the Display page, so the mark can be seen only while that page is shown.
  edited_ = Named(new QLabel(QStringLiteral("Edited !"), pages_[kDisplay]), "Ledited");
  edited_->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold;"));
  edited_->setGeometry(8, 180, 80, 18);
  edited_->setVisible(false);

  // Ten tabs in two rows below the page, all visible at once; a screen reader sees them as one
  // page tab list.
  tabs_ = new QButtonGroup(this);
  tabs_->setExclusive(true);
  // 556 / 5 gives 111-pixel tabs; tab i sits at column i % 5 and row i / 5, so "Dyn 1" (i = 5) is
  // at (0, 20).
  const int w = kPageArea.width() / 5;
  auto* tabRows = new QWidget(client);
  tabRows->setObjectName(QStringLiteral("PageTabs"));
  tabRows->setGeometry(kPageArea.left(), kTabTop, 5 * w, 40);
  for (int i = 0; i < kPageCount; ++i) {
    auto* tab = new QPushButton(QString::fromUtf8(kPageCaptions[i]), tabRows);
    tab->setCheckable(true);
    tab->setFocusPolicy(Qt::TabFocus);
    tab->setGeometry((i % 5) * w, (i / 5) * 20, w, 20);
    tab->setStyleSheet(QStringLiteral(
        "QPushButton { border: 1px solid palette(mid); border-top: none; padding: 0 2px;"
        " background: palette(button); }"
        "QPushButton:checked { background: palette(base); font-weight: bold; }"));
    tabs_->addButton(tab, i);
  }
  // The button id equals the page index, so a click goes straight to ShowPage.
  connect(tabs_, &QButtonGroup::idClicked, this, &MainWindow::ShowPage);
}

void MainWindow::BuildSelectBars(QWidget* client) {
  for (int c = 0; c < kChannelCount; ++c) {
    const bool input = c < 4;
    const std::string name = (input ? "In" : "Out") + std::string(ChannelCaption(c));
    auto* b = Named(new QToolButton(client), name.c_str(),
                    Qs(std::string(input ? "Select input " : "Select output ") + ChannelCaption(c)));
    b->setText(ChannelCaption(c));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setIconSize(QSize(20, 4));
    b->setCheckable(true);
    b->setAutoRaise(false);
    const int row = input ? c : c - 4;
    // Inputs in a column at x = 3, outputs at x = 38, rows 40 pixels apart: channel 6 is output
    // row 2 at y = 84.
    b->setGeometry(input ? 3 : 38, 4 + row * 40, 32, 34);
    connect(b, &QToolButton::clicked, this, [this, c] { SelectButtonClicked(c); });
    selectButtons_[c] = b;
  }
}

void MainWindow::BuildStrips(QWidget* client) {
  for (int c = 0; c < kChannelCount; ++c) {
    strips_[c] = new ChannelStrip(ctx_, c, client);
    // Inputs 60 pixels apart from x = 2, outputs 61 apart from x = 262 (channel 9 at 567); the
    // vertical line at 247 separates the two groups.
    const int x = c < 4 ? 2 + c * 60 : 262 + (c - 4) * 61;
    strips_[c]->move(x, kStripTop);
  }
  auto* line = new QFrame(client);
  line->setFrameShape(QFrame::VLine);
  line->setFrameShadow(QFrame::Sunken);
  line->setGeometry(247, kStripTop + 4, 10, 142);
  auto* top = new QFrame(client);
  top->setFrameShape(QFrame::HLine);
  top->setFrameShadow(QFrame::Sunken);
  top->setGeometry(0, kStripTop - 2, kClientWidth, 2);
}

void MainWindow::BuildStatusBar() {
  QStatusBar* bar = statusBar();
  bar->setSizeGripEnabled(false);
  bar->setFixedHeight(20);
  bar->setObjectName(QStringLiteral("MainStatus"));
  const int widths[3] = {460, 80, 80};
  for (int i = 0; i < 3; ++i) {
    panels_[i] = Named(new QLabel(bar), ("Panel" + std::to_string(i)).c_str());
    // Six pixels less than each width, so the three panels with their sunken frames fit the bar.
    panels_[i]->setFixedWidth(widths[i] - 6);
    panels_[i]->setFrameShape(QFrame::Panel);
    panels_[i]->setFrameShadow(QFrame::Sunken);
    bar->addWidget(panels_[i]);
  }
  panels_[0]->setText(QStringLiteral("Free EQ Processing : 50 %"));
}

void MainWindow::InstallRefreshes() {
  Screens& s = ctx_.screens;
  for (int c = 0; c < kChannelCount; ++c) {
    // Strip binding indices 0..9 refresh faders, 10..19 mutes and 20..29 the select buttons.
    s.binding(kScreenStrips, c).SetRefresh([this, c](BRWin&, int v) { strips_[c]->ShowFader(v); });
    s.binding(kScreenStrips, 10 + c).SetRefresh([this, c](BRWin&, int v) { strips_[c]->ShowMute(v); });
    s.binding(kScreenStrips, 20 + c).SetRefresh([this, c](BRWin&, int v) {
      // A select value of 1 runs the same path as a click on that button.
      if (v == 1) SelectButtonClicked(c);
    });
  }
}

void MainWindow::InstallUiTargets() {
  UiTargets& t = ui_.targets;
  t.mainStatus = [this](int panel, const std::string& text) {
    // Panel numbers outside 0..2 are ignored.
    if (panel >= 0 && panel < 3) panels_[panel]->setText(Qs(text));
  };
  t.editedMark = [this](bool shown) { edited_->setVisible(shown); };
  t.meters = [this](const MeterValues& v) { ShowMeters(v); };
  t.mainCaption = [this](const std::string& caption, bool quickSync) {
    setWindowTitle(Qs(caption));
    quickSync_->setEnabled(quickSync);
  };
  t.refreshDisplayPage = [this] { pages_[kDisplay]->RefreshDisplay(); };
}

void MainWindow::ShowMeters(const MeterValues& v) {
  // Silence drops every meter on every page to zero and hides all six output limit indicators.
  if (v.silent) {
    // Every meter, on every page: a hidden page's must not show an old peak when it is shown.
    for (TVuMeter* m : findChildren<TVuMeter*>()) m->DropToZero();
    for (int c = 4; c < kChannelCount; ++c) strips_[c]->limit()->setVisible(false);
    return;
  }
  for (int c = 0; c < kChannelCount; ++c) {
    // Channel 3 has no level: channels 0..2 read levels[c] and 4..9 read levels[c - 1], so channel
    // 4 reads levels[3].
    if (c == 3) continue;
    strips_[c]->meter()->SetProgress(v.levels[c < 3 ? c : c - 1]);
    // Output c's limit indicator follows limits[c - 4].
    if (c >= 4) strips_[c]->limit()->setVisible(v.limits[c - 4]);
  }
  if (EditorPage* p = currentPage()) p->MetersChanged(v);
}

EditorPage* MainWindow::currentPage() const {
  // The cast holds because every stack widget was added from the page makers in BuildPages; before
  // BuildPages this returns null.
  return stack_ ? static_cast<EditorPage*>(stack_->currentWidget()) : nullptr;
}

int MainWindow::currentPageIndex() const { return stack_ ? stack_->currentIndex() : -1; }

void MainWindow::ShowPage(int index) {
  // Indices outside 0..9 are ignored; the tab is checked as well, so a page changed in code also
  // moves the tab.
  if (index < 0 || index >= kPageCount) return;
  stack_->setCurrentIndex(index);
  tabs_->button(index)->setChecked(true);
  // Every page starts with all select buttons usable; a page that has no use for some disables
  // them when it is shown.
  for (QToolButton* b : selectButtons_) b->setEnabled(true);
  pages_[index]->PageShown();
}

void MainWindow::SetSelectPressed(int channel, bool pressed) {
  selectButtons_[channel]->setChecked(pressed);
}

void MainWindow::SelectButtonClicked(int channel) {
  // PressOutputs and LongDelayOutputs press all six output buttons, LongDelayInputs all four input
  // buttons, and any other effect only the clicked one; the page is told next, then the strip
  // binding is edited with 1.
  switch (SelectButtonEffect(ctx_.screens.CurrentScreen, channel)) {
    case SelectEffect::PressOutputs:
    case SelectEffect::LongDelayOutputs:
      for (int c = 0; c < kChannelCount; ++c) SetSelectPressed(c, c >= 4);
      break;
    case SelectEffect::LongDelayInputs:
      for (int c = 0; c < kChannelCount; ++c) SetSelectPressed(c, c < 4);
      break;
    default:
      for (int c = 0; c < kChannelCount; ++c) SetSelectPressed(c, c == channel);
      break;
  }
  if (EditorPage* p = currentPage()) p->SelectButton(channel);
  ctx_.screens.binding(kScreenStrips, 20 + channel).Edit(1);
}

int MainWindow::ColourIndex(int channel) const {
  // The same colour rule ChannelColour applies for the graphs.
  const int source = channel >= 4 ? editor_.model().Ctrl(channel + 1, mc::Routing).value : 0;
  return ChannelColourIndex(channel, source);
}

void MainWindow::UpdateSelectColours() {
  for (int c = 0; c < kChannelCount; ++c) {
    const Rgb rgb = kChannelColours[ColourIndex(c)];
    // A 20 x 4 pixmap to match the icon size set in BuildSelectBars, showing the channel's colour
    // bar under its caption.
    QPixmap bar(20, 4);
    bar.fill(QColor(rgb.r, rgb.g, rgb.b));
    selectButtons_[c]->setIcon(QIcon(bar));
  }
}

void MainWindow::SetDelayDisplayMode(int mode) {
  // Pages read the mode from ctx_; only a delay page that is currently shown is told of the change
  // here.
  ctx_.delayDisplayMode = mode;
  (mode == 0 ? delayInTime_ : delayInDistance_)->setChecked(true);
  const int shown = currentPageIndex();
  if (shown == kLongDelay || shown == kShortDelay) pages_[shown]->DelayDisplayChanged();
}

QString MainWindow::HelpPath() const {
  const QString name = QStringLiteral("korvan-remote/korvan-remote-help.html");
  // Looked up in the share folder beside the executable's folder; if it is missing, the source
  // data folder fixed at build time is used.
  const QString installed = QApplication::applicationDirPath() + QStringLiteral("/../share/") + name;
  // /usr/share/..., not /usr/bin/../share/..., in the browser's address bar.
  if (QFile::exists(installed)) return QFileInfo(installed).canonicalFilePath();
  return QStringLiteral(KORVAN_SOURCE_DATA_DIR "/") + name;
}

void MainWindow::ShowHelp() {
  // A missing page is not reported: the request's result is not looked at.
  QDesktopServices::openUrl(QUrl::fromLocalFile(HelpPath()));
}

void MainWindow::ShowAbout() {
  // A modal dialog on the stack: exec blocks until OK, and the labels and layout are deleted with
  // it as its children.
  QDialog about(this);
  about.setObjectName(QStringLiteral("AboutBox"));
  about.setWindowTitle(QStringLiteral("About"));
  auto* layout = new QVBoxLayout(&about);
  auto* picture = Named(new QLabel(&about), "ProgramIcon");
  picture->setPixmap(windowIcon().pixmap(64, 64));
  picture->setAlignment(Qt::AlignCenter);
  auto* product = Named(new QLabel(QStringLiteral("Korvan Remote"), &about), "ProductName");
  QFont big = product->font();
  big.setPointSizeF(big.pointSizeF() * 1.4);
  big.setBold(true);
  product->setFont(big);
  auto* version = Named(new QLabel(&about), "Version");
  version->setText(QStringLiteral("Version " KORVAN_VERSION));
  for (QLabel* l : {product, version}) l->setAlignment(Qt::AlignCenter);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &about);
  Named(buttons->button(QDialogButtonBox::Ok), "OKButton", QStringLiteral("OK"));
  connect(buttons, &QDialogButtonBox::accepted, &about, &QDialog::accept);
  layout->addWidget(picture);
  layout->addWidget(product);
  layout->addWidget(version);
  layout->addWidget(buttons);
  about.exec();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // An unset mayClose allows closing; a set one that returns false keeps the window open.
  if (mayClose && !mayClose()) {
    event->ignore();
    return;
  }
  // Whatever runs ends here (said so in the log), the port is closed and no timer is left to
  // show a box or write to the line.
  editor_.ShutDown();
  ui_.ProgressClose();
  ui_.HideErrorPopup();
  event->accept();
  // exit, not quit: quit asks every window first, and the connect dialog keeps itself open
  // while it is busy. The editor lives in main(): it is destroyed only after every event loop,
  // nested ones included, has returned.
  QCoreApplication::exit(0);
}

void MainWindow::showEvent(QShowEvent* event) {
  // The editor learns the window is visible before the base class handles the show.
  editor_.SetMainWindowVisible(true);
  QMainWindow::showEvent(event);
}

}  // namespace korvan
