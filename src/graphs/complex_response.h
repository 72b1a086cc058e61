#pragma once
// Complex forms of the crossover and EQ responses, in double precision. Their magnitudes are the
// magnitudes the graphs draw (filter_response.h, eq_response.h); the phases come with them, so
// outputs can be added up.

#include <complex>

namespace korvan {

using Cplx = std::complex<double>;

// One rational section in s = j f / corner: (n2 s² + n1 s + n0) / (d2 s² + d1 s + d0). Every
// crossover section and EQ band is one of these.
struct Section {
  double invCorner = 1.0;
  double n2 = 0, n1 = 0, n0 = 1, d2 = 0, d1 = 0, d0 = 1;
  // Written out: std::complex's division and product guard against infinities that cannot
  // occur here (the denominator is never 0 for f > 0) and cost several times as much.
  Cplx At(double f) const {
    const double x = f * invCorner, x2 = x * x;
    const double a = n0 - n2 * x2, b = n1 * x, c = d0 - d2 * x2, d = d1 * x;
    const double m = c * c + d * d;
    return {(a * c + b * d) / m, (b * c - a * d) / m};
  }
  // h times this section at f.
  Cplx Times(Cplx h, double f) const {
    const Cplx s = At(f);
    return {h.real() * s.real() - h.imag() * s.imag(), h.real() * s.imag() + h.imag() * s.real()};
  }
};

// A first-order section: low-pass 1/(1+s), high-pass s/(1+s).
Section FirstOrderSection(double fc, bool highPass);
// A second-order section with damping d: low-pass 1/(s²+ds+1), high-pass s²/(s²+ds+1).
Section SecondOrderSection(double fc, bool highPass, double d);
// One EQ band of response code 11..15; false (and nothing to multiply) for any other code. A
// shelving cut is the inverse of the boost of the same size.
bool EqBandSection(int code, double f0, double q, double gainDb, Section& out);

Cplx FirstOrderH(double fc, bool highPass, double f);
Cplx SecondOrderH(double fc, bool highPass, double d, double f);
// A whole filter of type 0..10, its sections multiplied in table order; other types are 1.
Cplx XOverFilterH(int type, double fc, bool highPass, double f);
// An output's crossover: its high-pass times its low-pass.
Cplx XOverH(int lpType, double lpFc, int hpType, double hpFc, double f);
// One EQ band; 1 for a code outside 11..15.
Cplx EqBandH(int code, double f, double f0, double q, double gainDb);

// The level and phase of a complex response: 20 log10 |h| and the angle in degrees wrapped to
// (-180, 180].
double DbOf(Cplx h);
double PhaseDegOf(Cplx h);

}  // namespace korvan
