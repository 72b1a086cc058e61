#pragma once
// The fourteen level meters of the main window: the strips' input and output meters and the
// gain-reduction meters of the Dyn 2 and Limiter pages.

#include <array>
#include <string_view>

#include "window/vu_meter_state.h"

namespace korvan {

// In the order of MeterValues: levels, then dyn, then lim.
enum class MeterInstance {
  MeterA,
  MeterB,
  MeterC,
  Meter1,
  Meter2,
  Meter3,
  Meter4,
  Meter5,
  Meter6,
  DynVu1,
  DynVu2,
  DynVu3,
  LimVu1,
  LimVu2,
};
inline constexpr int kMeterInstanceCount = 14;

struct MeterSetup {
  std::string_view name;  // object and accessible name
  int width = 0;
  int height = 0;
  int32_t maxValue = 0;
  int step1 = 0;
  int step2 = 0;
  bool invDirection = false;
  bool showPeak = false;
  VuColor foreColor1;
  VuColor foreColor2;
  VuColor foreColor3;
};

const MeterSetup& MeterSetupOf(MeterInstance m);
const std::array<MeterInstance, kMeterInstanceCount>& AllMeterInstances();

// Gives a new meter the instance's properties (BackColor stays the button face).
void ApplyMeterSetup(VuMeterState& state, const MeterSetup& setup);

}  // namespace korvan
