#pragma once
// An output's whole processing as one complex response: its EQ bands (when its EQ is on), its
// crossover, its gain, its delays, its phase control and polarity; optionally the input that
// feeds it (its EQ, gain and delay), which is common to every output of that source.

#include <array>
#include <span>

#include "graphs/complex_response.h"

namespace korvan {

class Model;

class OutputChain {
 public:
  // The chain of output 0..5 as the model holds it now; an output that does not exist or is
  // muted is silent (0 everywhere).
  static OutputChain Of(const Model& model, int output, bool withInput);
  // The input part alone: input 0..3 (A, B, C, Sum), silent when muted or out of range.
  static OutputChain OfInput(const Model& model, int input);

  Cplx At(double f) const;
  void Evaluate(std::span<const double> freqs, std::span<Cplx> out) const;

  bool Silent() const { return gain_ == Cplx(0.0); }
  double DelaySeconds() const { return delay_; }

 private:
  // Nine EQ bands on the output and on the input, and up to four sections a filter side.
  static constexpr int kMaxSections = 2 * 9 + 8;
  void Add(const Section& s) { sections_[count_++] = s; }
  void AddChannel(const Model& model, int modix, double longMs);

  std::array<Section, kMaxSections> sections_{};
  int count_ = 0;
  Cplx gain_ = 1.0;     // level, polarity and the phase control together
  double delay_ = 0.0;  // seconds
};

}  // namespace korvan
