#include "window/vu_meter_instances.h"

namespace korvan {

namespace {

constexpr VuColor G = kVuGreen, Y = kVuYellow, R = kVuRed;

// Level meters show the unit's 0..7 (inputs) and 0..6 (outputs) steps; the gain-reduction meters
// 0..35 dB, or half of it on each of DynVu2 (up) and DynVu3 (down, filled from the top).
constexpr std::array<MeterSetup, kMeterInstanceCount> kSetups{{
    {"MeterA", 8, 100, 7, 71, 86, false, true, G, Y, R},
    {"MeterB", 8, 100, 7, 71, 86, false, true, G, Y, R},
    {"MeterC", 8, 100, 7, 71, 86, false, true, G, Y, R},
    {"Meter1", 8, 85, 6, 71, 86, false, true, G, Y, R},
    {"Meter2", 8, 85, 6, 71, 86, false, true, G, Y, R},
    {"Meter3", 8, 85, 6, 71, 86, false, true, G, Y, R},
    {"Meter4", 8, 85, 6, 71, 86, false, true, G, Y, R},
    {"Meter5", 8, 85, 6, 71, 86, false, true, G, Y, R},
    {"Meter6", 8, 85, 6, 71, 86, false, true, G, Y, R},
    {"DynVu1", 8, 180, 35, 71, 86, false, false, G, Y, R},
    {"DynVu2", 8, 90, 17, 60, 100, false, false, G, G, G},
    {"DynVu3", 8, 90, 17, 60, 100, true, false, G, G, G},
    {"LimVu1", 8, 180, 35, 71, 86, false, false, G, Y, R},
    {"LimVu2", 8, 180, 35, 71, 86, true, false, R, R, R},
}};

constexpr std::array<MeterInstance, kMeterInstanceCount> kAll{
    MeterInstance::MeterA, MeterInstance::MeterB, MeterInstance::MeterC, MeterInstance::Meter1,
    MeterInstance::Meter2, MeterInstance::Meter3, MeterInstance::Meter4, MeterInstance::Meter5,
    MeterInstance::Meter6, MeterInstance::DynVu1, MeterInstance::DynVu2, MeterInstance::DynVu3,
    MeterInstance::LimVu1, MeterInstance::LimVu2};

}  // namespace

const MeterSetup& MeterSetupOf(MeterInstance m) {
  return kSetups[static_cast<size_t>(m)];
}

const std::array<MeterInstance, kMeterInstanceCount>& AllMeterInstances() {
  return kAll;
}

void ApplyMeterSetup(VuMeterState& state, const MeterSetup& setup) {
  state.SetMaxValue(setup.maxValue);
  // Open the zone bounds first so neither new step is refused against an old one.
  state.SetStep1(0);
  state.SetStep2(0);
  state.SetStep2(setup.step2);
  state.SetStep1(setup.step1);
  state.SetInvDirection(setup.invDirection);
  state.SetShowPeak(setup.showPeak);
  state.SetForeColor1(setup.foreColor1);
  state.SetForeColor2(setup.foreColor2);
  state.SetForeColor3(setup.foreColor3);
}

}  // namespace korvan
