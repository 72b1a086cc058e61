/*
 * Builds the rational sections that crossover filters and EQ bands are made of and evaluates them
 * as complex responses. A filter is the product of the sections XOverSections lists; an EQ band is
 * chosen by its response code. DbOf and PhaseDegOf turn a result into level and phase.
 */
#include "graphs/complex_response.h"

#include <cmath>
#include <utility>

#include "graphs/eq_response.h"
#include "graphs/filter_response.h"

namespace korvan {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Keeps the reciprocal of the corner, so Section::At scales f by a product rather than a division.
Section Make(double corner, double n2, double n1, double n0, double d2, double d1, double d0) {
  return Section{1.0 / corner, n2, n1, n0, d2, d1, d0};
}

}  // namespace

Section FirstOrderSection(double fc, bool highPass) {
  return highPass ? Make(fc, 0, 1, 0, 0, 1, 1) : Make(fc, 0, 0, 1, 0, 1, 1);
}

Section SecondOrderSection(double fc, bool highPass, double d) {
  return highPass ? Make(fc, 1, 0, 0, 1, d, 1) : Make(fc, 0, 0, 1, 1, d, 1);
}

bool EqBandSection(int code, double f0, double q, double gainDb, Section& out) {
  if (code == kEqParametric) {
    const double a = std::pow(10.0, gainDb * 0.05);
    // A cut narrows with its depth so that it mirrors the boost of the same size.
    const double c = a < 1.0 ? a * q : q;
    // At f = f0, s = j: the numerator is a j and the denominator j, so the gain there is exactly a
    // (6 dB gives a ≈ 2); far from f0 both sides tend to the same value and the gain to 1.
    out = Make(f0, c, a, c, c, 1, c);
    return true;
  }
  // Shelves are built from the size of the gain; a cut is made below by inverting the section.
  const double g = std::pow(10.0, std::fabs(gainDb) * 0.05);
  const double r2 = std::sqrt(2.0), rg = std::sqrt(2.0 * g);
  switch (code) {
    case kEqLowShelf6:
      out = Make(f0, 0, 1, g, 0, 1, 1);
      break;
    case kEqLowShelf12:
      out = Make(f0, 1, rg, g, 1, r2, 1);
      break;
    case kEqHighShelf6:
      out = Make(f0, 0, g, 1, 0, 1, 1);
      break;
    case kEqHighShelf12:
      out = Make(f0, g, rg, 1, 1, r2, 1);
      break;
    default:
      return false;
  }
  // Swapping numerator and denominator turns a boost of g into a cut of 1/g; at 0 dB g is 1, so
  // the swap changes nothing.
  if (gainDb <= 0.0) {
    std::swap(out.n2, out.d2);
    std::swap(out.n1, out.d1);
    std::swap(out.n0, out.d0);
  }
  return true;
}

Cplx FirstOrderH(double fc, bool highPass, double f) {
  return FirstOrderSection(fc, highPass).At(f);
}

Cplx SecondOrderH(double fc, bool highPass, double d, double f) {
  return SecondOrderSection(fc, highPass, d).At(f);
}

Cplx XOverFilterH(int type, double fc, bool highPass, double f) {
  Cplx h = 1.0;
  for (const FilterSection& sec : XOverSections(type, highPass)) {
    // The corner is formed in float, as the magnitude code forms it.
    const double corner = sec.cornerFactor * static_cast<float>(fc);
    h *= sec.firstOrder ? FirstOrderH(corner, highPass, f)
                        : SecondOrderH(corner, highPass, sec.damping, f);
  }
  return h;
}

Cplx XOverH(int lpType, double lpFc, int hpType, double hpFc, double f) {
  return XOverFilterH(hpType, hpFc, true, f) * XOverFilterH(lpType, lpFc, false, f);
}

Cplx EqBandH(int code, double f, double f0, double q, double gainDb) {
  Section s;
  return EqBandSection(code, f0, q, gainDb, s) ? s.At(f) : Cplx(1.0);
}

double DbOf(Cplx h) {
  return 20.0 * std::log10(std::abs(h));
}

double PhaseDegOf(Cplx h) {
  // std::arg gives angles in [-180, 180] degrees; only exactly -180 is moved, to 180.
  const double deg = std::arg(h) * (180.0 / kPi);
  return deg <= -180.0 ? deg + 360.0 : deg;
}

}  // namespace korvan
