#pragma once
// The heavy EQ the graph benchmarks draw: all nine bands shown and away from 0 dB (so no band
// takes the flat short cut), of every kind and slope.

#include "model/control_ids.h"
#include "model/model.h"

namespace korvan {

inline void SetBusyBands(Model& model, Modul& channel) {
  auto set = [&](int mcix, int v) { model.StoreDirect(channel.Ctrl(mcix), v); };
  set(mc::EqOn, 1);
  set(mc::EqBandsShown, 8);
  for (int b = 0; b < mc::kEqBands; ++b) {
    set(mc::EqFreq(b), 20 + 33 * b);
    set(mc::EqQ(b), 5 + 4 * b);
    set(mc::EqGain(b), b % 2 ? 60 + 10 * b : 200 + 10 * b);
    set(mc::EqKind(b), b % 3);
    set(mc::EqSlope(b), b % 2);
  }
}

}  // namespace korvan
