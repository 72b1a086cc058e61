/*
 * Builds each screen's bindings from a fixed table, pairing each with a refresh kind, and attaches
 * or detaches whole screens as pages change. A binding's position on its screen is its identity.
 * RetargetBand and BindingOf address bindings by screen and index, so they depend on Build's push
 * order. The window installs its drawing routines by kind through SetRefresh.
 */
#include "window/screens.h"

#include <map>
#include <utility>

#include "model/control_ids.h"
#include "model/model.h"

namespace korvan {
namespace {

// Channel c of the strips is module c + 1: inputs A, B, C and Sum are modules 1 to 4, and outputs
// 1 to 6 are modules 5 to 10.
constexpr const char* kChannelSuffix[10] = {"A", "B", "C", "Sum", "1", "2", "3", "4", "5", "6"};
constexpr const char* kInputSuffix[4] = {"A", "B", "C", "Sum"};

std::string Out(const char* prefix, int i) { return prefix + std::to_string(i + 1); }

}  // namespace

Screens::Screens(Model& model) : model_(model) {
  // Build must run first. CurrentScreen is set to the routing screen alongside its attach, so the
  // first ShowScreen detaches it; both screens attach to module 1.
  Build();
  AttachAll(kScreenStrips, 1);
  CurrentScreen = kScreenRouting;
  AttachAll(kScreenRouting, 1);
}

void Screens::Build() {
  // Appends a binding and its kind together, keeping the two vectors the same length.
  auto add = [this](int s, std::string control, int modix, int mcix, bool follow,
                    RefreshKind kind) {
    BRScreen& sc = screens_[s];
    sc.bindings.push_back(std::make_unique<BRWin>(model_, std::move(control), modix, mcix,
                                                  follow ? kBindingFollow : 0));
    sc.kinds.push_back(kind);
  };
  for (int s = 0; s < kScreenCount; ++s) screens_[s].number = s;
  // F sets kBindingFollow; every F binding is created with module 0.
  constexpr bool F = true, X = false;
  using K = RefreshKind;

  // Strip indices: faders 0 to 9, mutes 10 to 19, select buttons 20 to 29, the layout BindingOf
  // assumes.
  for (int c = 0; c < 10; ++c)
    add(kScreenStrips, std::string("Fader") + kChannelSuffix[c], c + 1, mc::Level, X, K::Fader);
  for (int c = 0; c < 10; ++c)
    add(kScreenStrips, std::string("Mute") + kChannelSuffix[c], c + 1, mc::Mute, X, K::Check);
  for (int c = 0; c < 10; ++c)
    add(kScreenStrips, c < 4 ? std::string("In") + kChannelSuffix[c] : Out("Out", c - 4), c + 1,
        mc::Select, X, K::Select);

  for (int i = 0; i < 6; ++i)
    add(kScreenRouting, Out("Routing", i), 5 + i, mc::Routing, X, K::ComboAndPage);

  add(kScreenXOver, "cbXOLink", 0, mc::XOverLink, X, K::Check);
  add(kScreenXOver, "BandName", 0, mc::BandName, F, K::Combo);
  add(kScreenXOver, "LPType", 0, mc::LPType, F, K::ComboXOGraph);
  add(kScreenXOver, "HPType", 0, mc::HPType, F, K::ComboXOGraph);
  for (int i = 0; i < 6; ++i) {
    // X-Over handles take indices 4 + 2i (high-pass) and 5 + 2i (low-pass), after the link box and
    // three combos.
    add(kScreenXOver, Out("ImgX", 2 * i), 5 + i, mc::HPFreq, X, K::XOHandle);
    add(kScreenXOver, Out("ImgX", 2 * i + 1), 5 + i, mc::LPFreq, X, K::XOHandle);
  }

  add(kScreenEq, "cbEqOn", 0, mc::EqOn, F, K::Check);
  add(kScreenEq, "PopupMenu1", 0, mc::EqBandsShown, F, K::BandCount);
  // EQ indices: 0 on, 1 band count, 2 selected band, 3 to 11 gains, 12 to 20 frequencies, 21 Q, 22
  // slope, 23 type. The Q, slope and type bindings start on band 0, and RetargetBand moves them.
  add(kScreenEq, "", 0, mc::EqSelectedBand, F, K::SelectedBand);
  for (int b = 0; b < 9; ++b) add(kScreenEq, Out("ImgBand", b), 0, mc::EqGain(b), F, K::BandGain);
  for (int b = 0; b < 9; ++b) add(kScreenEq, Out("ImgBand", b), 0, mc::EqFreq(b), F, K::BandFreq);
  add(kScreenEq, "EqQ", 0, mc::EqQ(0), F, K::EqQ);
  add(kScreenEq, "EqdB", 0, mc::EqSlope(0), F, K::ComboEqGraph);
  add(kScreenEq, "EqKind", 0, mc::EqKind(0), F, K::EqKind);

  add(kScreenDyn1, "cbDynEqOn", 0, mc::DynEqOn, F, K::Check);
  add(kScreenDyn1, "DynGain", 0, mc::DynEqGain, F, K::DynGain);
  add(kScreenDyn1, "DynFreq", 0, mc::DynEqFreq, F, K::DynFreq);
  add(kScreenDyn1, "DynQ", 0, mc::DynEqQ, F, K::DynQ);
  add(kScreenDyn1, "DynEqdB", 0, mc::DynEqSlope, F, K::ComboDynGraph);
  add(kScreenDyn1, "DynKind", 0, mc::DynEqKind, F, K::DynKind);

  add(kScreenDyn2, "DynThresDB", 0, mc::DynThreshold, F, K::DynThreshold);
  add(kScreenDyn2, "Ratio", 0, mc::DynRatio, F, K::ComboDyn2Graph);
  add(kScreenDyn2, "AtckEdit", 0, mc::DynAttack, F, K::Attack);
  add(kScreenDyn2, "RelEdit", 0, mc::DynRelease, F, K::Release);

  for (int i = 0; i < 6; ++i) add(kScreenLimiter, Out("LimitOn", i), 5 + i, mc::LimitOn, X, K::Check);
  for (int i = 0; i < 6; ++i)
    add(kScreenLimiter, Out("ThresDB", i), 5 + i, mc::LimitThreshold, X, K::LimThreshold);
  for (int i = 0; i < 6; ++i)
    add(kScreenLimiter, Out("LimRel", i), 5 + i, mc::LimitRelease, X, K::Release);

  for (int i = 0; i < 6; ++i)
    add(kScreenShortDelay, Out("SDelay", i), 5 + i, mc::ShortDelay, X, K::ShortDelay);
  for (int i = 0; i < 6; ++i)
    add(kScreenShortDelay, Out("InvPol", i), 5 + i, mc::InvPolarity, X, K::Check);
  for (int i = 0; i < 6; ++i) add(kScreenShortDelay, Out("Phase", i), 5 + i, mc::Phase, X, K::Phase);

  // Long delay indices: input delays 0 to 3, output delays 4 to 9, output switches 10 to 15, input
  // switches 16 to 19, link 20.
  for (int c = 0; c < 4; ++c)
    add(kScreenLongDelay, std::string("Delay") + kInputSuffix[c], 1 + c, mc::LongDelay, X,
        K::LongDelay);
  for (int i = 0; i < 6; ++i)
    add(kScreenLongDelay, Out("LDelay", i), 5 + i, mc::LongDelay, X, K::LongDelay);
  for (int i = 0; i < 6; ++i)
    add(kScreenLongDelay, Out("cbOutDelOn", i), 5 + i, mc::DelayOn, X, K::Check);
  for (int c = 0; c < 4; ++c)
    add(kScreenLongDelay, Out("cbInDelOn", c), 1 + c, mc::DelayOn, X, K::Check);
  add(kScreenLongDelay, "cbDelLinkOn", 0, mc::DelayLink, X, K::Check);

  add(kScreenSetup, "Summer", 0, mc::Summer, X, K::Combo);
  add(kScreenSetup, "OpMode", 0, mc::OpMode, X, K::Combo);
  add(kScreenSetup, "TempEdit", 0, mc::Temperature, X, K::Temperature);
  add(kScreenSetup, "StereoLink", 0, mc::OutStereoLink, X, K::Check);
  add(kScreenSetup, "InStereoLink", 0, mc::InStereoLink, X, K::Combo);
  add(kScreenSetup, "cbTempCorr", 0, mc::TempCorrection, X, K::Check);
  add(kScreenSetup, "cbABSource", 0, mc::ABSource, X, K::Combo);
  add(kScreenSetup, "SumAGain", 0, mc::SumGainA, X, K::GainText);
  add(kScreenSetup, "SumBGain", 0, mc::SumGainB, X, K::GainText);
  add(kScreenSetup, "SumCGain", 0, mc::SumGainC, X, K::GainText);
  add(kScreenSetup, "MuteOuts", 0, mc::MuteOutsAtPowerOn, X, K::Check);
  add(kScreenSetup, "CbDelayUnit", 0, mc::DelayUnit, X, K::Combo);
}

void Screens::ShowScreen(int screen, int m) {
  // Detaches only the screen named by CurrentScreen, so the strips stay attached unless they are
  // that screen.
  for (auto& b : screens_[CurrentScreen].bindings) b->Detach();
  CurrentScreen = screen;
  for (auto& b : screens_[screen].bindings) b->Attach(m);
}

void Screens::AttachAll(int screen, int m) {
  for (auto& b : screens_[screen].bindings) b->Attach(m);
}

void Screens::RetargetBand(int m, int band) {
  // Indices 21, 22 and 23 are the EQ screen's Q, slope and type bindings as Build pushed them.
  const std::pair<int, int> moves[] = {
      {21, mc::EqQ(band)}, {22, mc::EqSlope(band)}, {23, mc::EqKind(band)}};
  for (auto [index, mcix] : moves) {
    BRWin& b = binding(kScreenEq, index);
    // Each binding is detached under its old parameter and module, then attached again under the
    // new ones.
    b.Detach();
    b.mcix = mcix;
    b.modix = m;
    b.Attach(m);
  }
}

BRWin* Screens::BindingOf(const std::string& control) {
  // Built once, on the first call. Each control name, spin-button names included, maps to a screen
  // and binding index that must match Build's order.
  static const std::map<std::string, std::pair<int, int>> refs = [] {
    std::map<std::string, std::pair<int, int>> r;
    for (int c = 0; c < 10; ++c) {
      const std::string s = kChannelSuffix[c];
      r["Fader" + s] = {0, c};
      // The strip edit fields share the fader bindings (InEditA, OutEdit1 and so on).
      r[(c < 4 ? "InEdit" : "OutEdit") + s] = {0, c};
      r["Mute" + s] = {0, 10 + c};
      r[(c < 4 ? "In" : "Out") + s] = {0, 20 + c};
    }
    for (int i = 0; i < 6; ++i) {
      r[Out("Routing", i)] = {1, i};
      r[Out("ImgX", 2 * i)] = {2, 4 + 2 * i};
      r[Out("ImgX", 2 * i + 1)] = {2, 5 + 2 * i};
      r[Out("LimitOn", i)] = {6, i};
      // Chained assignment maps the edit field and its spin button to the same binding.
      r[Out("ThresDB", i)] = r[Out("ThresSpin", i)] = {6, 6 + i};
      r[Out("LimRel", i)] = r[Out("LimRelSpin", i)] = {6, 12 + i};
      r[Out("SDelay", i)] = r[Out("SDelaySpin", i)] = {7, i};
      r[Out("InvPol", i)] = {7, 6 + i};
      r[Out("Phase", i)] = r[Out("PhaseSpin", i)] = {7, 12 + i};
      r[Out("LDelay", i)] = r[Out("LDelaySpin", i)] = {8, 4 + i};
      r[Out("cbOutDelOn", i)] = {8, 10 + i};
    }
    for (int c = 0; c < 4; ++c) {
      r[std::string("Delay") + kInputSuffix[c]] = {8, c};
      r[std::string("DelaySpin") + kInputSuffix[c]] = {8, c};
      r[Out("cbInDelOn", c)] = {8, 16 + c};
    }
    // The band images map to the gain bindings; the frequency bindings of the same names have no
    // entry.
    for (int b = 0; b < 9; ++b) r[Out("ImgBand", b)] = {3, 3 + b};
    r["BandName"] = {2, 1};
    r["LPType"] = {2, 2};
    r["HPType"] = {2, 3};
    r["EqQ"] = r["EqQSpin"] = {3, 21};
    r["EqKind"] = {3, 23};
    r["DynGain"] = r["DynGainSpin"] = {4, 1};
    r["DynFreq"] = r["DynFreqSpin"] = {4, 2};
    r["DynQ"] = r["DynQSpin"] = {4, 3};
    r["DynKind"] = {4, 5};
    r["DynThresDB"] = r["DynThresSpin"] = {5, 0};
    r["Ratio"] = {5, 1};
    r["AtckEdit"] = r["AtckSpin"] = {5, 2};
    r["RelEdit"] = r["RelSpin"] = {5, 3};
    r["cbDelLinkOn"] = {8, 20};
    r["Summer"] = {9, 0};
    r["OpMode"] = {9, 1};
    r["TempEdit"] = r["TempSpin"] = {9, 2};
    r["StereoLink"] = {9, 3};
    r["InStereoLink"] = {9, 4};
    r["SumAGain"] = r["CSpinAgain"] = {9, 7};
    r["SumBGain"] = r["CSpinBgain"] = {9, 8};
    r["SumCGain"] = r["CSpinCgain"] = {9, 9};
    r["MuteOuts"] = {9, 10};
    return r;
  }();
  // Checked before the map because the binding depends on the band selected at call time: band 2
  // gives EQ index 5 for gain and 14 for frequency.
  if (control == "EqGain" || control == "EqGainSpin") return &binding(kScreenEq, 3 + eqSelectedBand_);
  if (control == "EqFreq" || control == "EqFreqSpin") return &binding(kScreenEq, 12 + eqSelectedBand_);
  auto it = refs.find(control);
  return it == refs.end() ? nullptr : &binding(it->second.first, it->second.second);
}

void Screens::SetRefresh(RefreshKind kind, const BRWin::Refresh& routine) {
  // Walks every screen, so one call reaches all bindings of the kind; this relies on kinds staying
  // parallel to bindings.
  for (auto& sc : screens_)
    for (int i = 0; i < sc.count(); ++i)
      if (sc.kinds[i] == kind) sc.bindings[i]->SetRefresh(routine);
}

}  // namespace korvan
