#pragma once
// The eleven screens of bindings: screen 0 the channel strips, screens 1..10 the pages. The
// window fills in the refresh routines; which control binds to which parameter, and when a
// following screen is pointed at a channel, is decided here.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "model/brwin.h"

namespace korvan {

class Model;

// How a binding shows a value; the window supplies the routine for each kind it draws.
enum class RefreshKind {
  None, Fader, Check, Select, Combo, ComboAndPage, ComboXOGraph, ComboEqGraph, ComboDynGraph,
  ComboDyn2Graph, EqKind, DynKind, XOHandle, BandGain, BandFreq, EqQ, BandCount, SelectedBand,
  DynGain, DynFreq, DynQ, DynThreshold, LimThreshold, Attack, Release, ShortDelay, LongDelay,
  Phase, Temperature, GainText,
};

// The screens, one per page plus the strips.
enum Screen : int {
  kScreenStrips = 0, kScreenRouting = 1, kScreenXOver = 2, kScreenEq = 3, kScreenDyn1 = 4,
  kScreenDyn2 = 5, kScreenLimiter = 6, kScreenShortDelay = 7, kScreenLongDelay = 8,
  kScreenSetup = 9, kScreenDisplay = 10, kScreenCount = 11,
};

struct BRScreen {
  int number = 0;
  int reserved = 0;
  std::vector<std::unique_ptr<BRWin>> bindings;
  std::vector<RefreshKind> kinds;  // the refresh kind of each binding, in the same order
  int count() const { return static_cast<int>(bindings.size()); }
};

class Screens {
 public:
  // Builds screens 0..10 and attaches screens 0 and 1 (BuildScreens).
  explicit Screens(Model& model);
  Screens(const Screens&) = delete;
  Screens& operator=(const Screens&) = delete;

  BRScreen& screen(int n) { return screens_[n]; }
  BRWin& binding(int screen, int index) { return *screens_[screen].bindings[index]; }
  RefreshKind kind(int screen, int index) const { return screens_[screen].kinds[index]; }

  // Detaches the screen last shown and attaches this one to module m.
  void ShowScreen(int screen, int m);
  void AttachAll(int screen, int m);
  // Points the EQ page's Q, slope and type bindings at band b of module m.
  void RetargetBand(int m, int band);

  // The binding a window control edits through (the control's reference), or null when the
  // control holds none. The EQ gain and frequency fields follow the page's selected band.
  BRWin* BindingOf(const std::string& control);
  void SetEqSelectedBand(int band) { eqSelectedBand_ = band; }
  int EqSelectedBand() const { return eqSelectedBand_; }

  // Sets every binding of a kind to one routine (how the window installs its refreshes).
  void SetRefresh(RefreshKind kind, const BRWin::Refresh& routine);

  int CurrentScreen = 1;
  // Set while a refresh routine changes a check or combo box: handlers that would write the value
  // back, or ask the user, do nothing then.
  bool Refreshing = false;

 private:
  void Build();
  Model& model_;
  std::array<BRScreen, kScreenCount> screens_;
  int eqSelectedBand_ = 0;
};

// Sets Refreshing for the lifetime of the guard; never leaves it set.
class RefreshGuard {
 public:
  explicit RefreshGuard(Screens& s) : s_(s), was_(s.Refreshing) { s_.Refreshing = true; }
  ~RefreshGuard() { s_.Refreshing = was_; }
  RefreshGuard(const RefreshGuard&) = delete;
  RefreshGuard& operator=(const RefreshGuard&) = delete;

 private:
  Screens& s_;
  bool was_;
};

}  // namespace korvan
