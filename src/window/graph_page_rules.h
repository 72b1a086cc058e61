#pragma once
// The decisions of the X-Over, EQ, Dyn 1 and Display pages without their widgets: what a typed
// frequency, gain or Q commits, the EQ band count rules and band number field, and what an
// input-name field stores.

#include <string>

#include "model/number_text.h"

namespace korvan {

// What leaving an edit field (or Enter in it) does with its text. remembered is the text the
// field had when it was entered.
struct FieldCommit {
  enum Kind {
    Unchanged,  // the text is the one the field was entered with: nothing happens
    KeepTyped,  // not a number: nothing happens, the typed text stays
    Restore,    // not a number: the field shows the current value again
    Write,      // the step is written and the field shows its text
  } kind = Unchanged;
  int step = 0;
  std::string text;  // Restore and Write: the field's new text
};
// Frequency fields: an unreadable text stays as typed.
FieldCommit CommitFrequencyField(const std::string& text, const std::string& remembered,
                                 const NumberFormat& format);
// Gain and Q fields: an unreadable text is replaced by the current value's text.
FieldCommit CommitGainField(const std::string& text, const std::string& remembered, int current,
                            const NumberFormat& format);
FieldCommit CommitQField(const std::string& text, const std::string& remembered, int current,
                         const NumberFormat& format);

// An up/down click on a stepped field: the new step, or the same one at either end.
int StepBy(int step, int delta, int maxStep);

// The EQ band count rules, for n bands shown (1..9) and the gain of the last one.
bool CanAddBand(int bands, int lastGain);
bool CanDeleteBand(int bands);
// Selecting band s removes a flat last band unless s is that band.
bool RemovesLastBand(int selected, int bands, int lastGain);

// What the band number field or its up/down button asks for.
struct BandRequest {
  enum Kind { None, Select, Add } kind = None;
  int band = 0;  // Select: the band (0-based)
};
// The typed text acts only when it is one character '1'..'9': a shown band is selected, the
// number after the last band adds one (when the rules allow it).
BandRequest BandNumberCommit(const std::string& text, int bands, int lastGain);
// Up: the next band, or a new one after the last; down: the previous band.
BandRequest BandNumberStep(int selected, int delta, int bands, int lastGain);

// An input name as typed: upper case, at most 8 characters; changed when it differs from the
// stored name.
struct NameCommit {
  std::string name;
  bool changed = false;
};
inline constexpr int kInputNameChars = 8;
NameCommit CommitInputName(const std::string& text, const std::string& stored);

}  // namespace korvan
