#pragma once
// TForm1, the editor's main window: the ten pages with their tab bar, the channel strips, the
// select bars, the status bar and the menus. It owns no parameter: every control edits through
// a binding, and the core's Ui reaches the window through QtUi's targets.

#include <QMainWindow>
#include <array>
#include <functional>
#include <memory>

#include "ui/page.h"

class QAction;
class QActionGroup;
class QButtonGroup;
class QLabel;
class QMenu;
class QStackedWidget;
class QToolButton;

namespace korvan {

class BackupsWindow;
class ChannelStrip;
class ConnectWindow;
class OscDialog;
class PresetMenus;
class QtUi;
class Settings;
class ZoomMenu;

class MainWindow : public QMainWindow {
  Q_OBJECT
 public:
  static constexpr int kClientWidth = 632;
  static constexpr int kClientHeight = 420;
  static constexpr int kPageCount = 10;

  // The pages in tab order; the window opens on "Routing".
  enum PageIndex {
    kDisplay, kSetup, kRouting, kXOver, kEq, kDyn1, kDyn2, kLimiter, kLongDelay, kShortDelay
  };

  // editor, ui and settings must outlive the window.
  MainWindow(Editor& editor, QtUi& ui, Settings& settings);
  ~MainWindow() override;

  Editor& editor() { return editor_; }
  PageContext& context() { return ctx_; }
  Settings& settings() { return settings_; }
  ChannelStrip& strip(int channel) { return *strips_[channel]; }
  QToolButton* selectButton(int channel) { return selectButtons_[channel]; }
  EditorPage* page(int index) { return pages_[index]; }
  EditorPage* currentPage() const;
  int currentPageIndex() const;
  void ShowPage(int index);
  QMenu* storeMenu(bool card) { return card ? storeCard_ : storeInternal_; }
  QMenu* recallMenu(bool card) { return card ? recallCard_ : recallInternal_; }
  QLabel* editedLabel() { return edited_; }
  ConnectWindow* connectWindow() { return connect_; }
  PresetMenus* presetMenus() { return presets_; }
  BackupsWindow* backupsWindow() { return backups_; }
  ZoomMenu* zoomMenu() { return zoom_; }
  // The OSC remote control's dialog; null in a build without OSC.
  OscDialog* oscDialog() { return osc_; }

  // A select button's click handler (also run by its binding's refresh with value 1).
  void SelectButtonClicked(int channel);
  // Presses or releases a select button without running its handler.
  void SetSelectPressed(int channel, bool pressed);

  // The select buttons' colour bars: each output shows the colour of its source. The routing
  // page calls it when a routing changes.
  void UpdateSelectColours();
  // The colour index of channel 0..9 (as its select button carries it).
  int ColourIndex(int channel) const;

  // The "&Options" radio pair.
  void SetDelayDisplayMode(int mode);
  // Opens the help page with the system's default program.
  void ShowHelp();
  void ShowAbout();
  QString HelpPath() const;

  // Asked before the window closes; false keeps it open (the Quit question's "Cancel").
  std::function<bool()> mayClose;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void BuildMenus();
  void BuildStrips(QWidget* client);
  void BuildSelectBars(QWidget* client);
  void BuildPages(QWidget* client);
  void BuildStatusBar();
  void InstallRefreshes();
  void InstallUiTargets();
  void ShowMeters(const MeterValues& values);

  Editor& editor_;
  QtUi& ui_;
  Settings& settings_;
  PageContext ctx_;
  std::array<ChannelStrip*, kChannelCount> strips_{};
  std::array<QToolButton*, kChannelCount> selectButtons_{};
  std::array<EditorPage*, kPageCount> pages_{};
  QStackedWidget* stack_ = nullptr;
  QButtonGroup* tabs_ = nullptr;
  std::array<QLabel*, 3> panels_{};
  QLabel* edited_ = nullptr;
  ConnectWindow* connect_ = nullptr;
  PresetMenus* presets_ = nullptr;
  BackupsWindow* backups_ = nullptr;
  ZoomMenu* zoom_ = nullptr;
  OscDialog* osc_ = nullptr;
  QMenu* storeInternal_ = nullptr;
  QMenu* storeCard_ = nullptr;
  QMenu* recallInternal_ = nullptr;
  QMenu* recallCard_ = nullptr;
  QAction* quickSync_ = nullptr;
  QAction* delayInTime_ = nullptr;
  QAction* delayInDistance_ = nullptr;
};

}  // namespace korvan
