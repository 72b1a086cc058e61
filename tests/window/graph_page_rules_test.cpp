// Typed frequencies, gains and Q, the EQ band rules and the input names of the graph pages.

#include "window/graph_page_rules.h"

#include <gtest/gtest.h>

namespace korvan::test {
namespace {

const NumberFormat kPoint{'.'};

// Frequency steps run from 0 at 20 Hz through 180 at 1 kHz to 320 at 20 kHz, and typed values
// outside that range clamp to an end, so "25000" gives step 320.
TEST(GraphPageRules, TypedFrequenciesSnapToTheNearestStep) {
  struct Case {
    const char* text;
    FieldCommit::Kind kind;
    int step;
    const char* shown;
  } cases[] = {
      {"1 kHz", FieldCommit::Write, 180, "1 kHz"},
      {"1.01kHz", FieldCommit::Write, 180, "1 kHz"},
      {"25000", FieldCommit::Write, 320, "20 kHz"},
      {"0", FieldCommit::Write, 0, "20 Hz"},
      {"20 Hz", FieldCommit::Write, 0, "20 Hz"},
      {"19700 Hz", FieldCommit::Write, 319, "19.6 kHz"},
      {"1 khz", FieldCommit::KeepTyped, 0, "1 khz"},  // the unit's capitals matter
      {"low", FieldCommit::KeepTyped, 0, "low"},
  };
  for (const Case& c : cases) {
    // The second argument is the text the field showed before, and text equal to it commits
    // nothing. A value is written only when the unit has its exact capitals; otherwise the typed
    // text is kept as it stands.
    const FieldCommit r = CommitFrequencyField(c.text, "80.4 Hz", kPoint);
    EXPECT_EQ(r.kind, c.kind) << c.text;
    if (c.kind == FieldCommit::Write) {
      EXPECT_EQ(r.step, c.step) << c.text;
    }
    EXPECT_EQ(r.text, c.shown) << c.text;
  }
  EXPECT_EQ(CommitFrequencyField("80.4 Hz", "80.4 Hz", kPoint).kind, FieldCommit::Unchanged);
}

TEST(GraphPageRules, GainAndQRestoreTheirValueOnUnreadableText) {
  struct Case {
    bool q;
    const char* text;
    FieldCommit::Kind kind;
    int step;
    const char* shown;
  } cases[] = {
      {false, "-20 dB", FieldCommit::Write, 0, "-15 dB"},
      {false, "0.04 dB", FieldCommit::Write, 150, "0 dB"},
      {false, "0.05 dB", FieldCommit::Write, 151, "0.1 dB"},
      {false, "3,5", FieldCommit::Write, 185, "3.5 dB"},
      {false, "loud", FieldCommit::Restore, 170, "2 dB"},
      {true, "12", FieldCommit::Write, 40, "10"},
      {true, "1", FieldCommit::Write, 20, "1"},
      {true, "narrow", FieldCommit::Restore, 170, "10"},  // current 170 clamps to Q step 40
  };
  // Each gain step is 0.1 dB, with 0 dB at step 150. So 3.5 dB is 150 + 35 = 185, 0.05 dB rounds
  // up to 151, and -20 dB clamps to step 0 (-15 dB). Q step 20 is 1 and step 40 is the top, shown
  // as 10. Unreadable text restores the current step 170 instead of keeping the text.
  for (const Case& c : cases) {
    const FieldCommit r =
        c.q ? CommitQField(c.text, "?", 170, kPoint) : CommitGainField(c.text, "?", 170, kPoint);
    EXPECT_EQ(r.kind, c.kind) << c.text;
    EXPECT_EQ(r.step, c.step) << c.text;
    EXPECT_EQ(r.text, c.shown) << c.text;
  }
  EXPECT_EQ(CommitGainField("2 dB", "2 dB", 170, kPoint).kind, FieldCommit::Unchanged);
  EXPECT_EQ(CommitQField("1", "1", 20, kPoint).kind, FieldCommit::Unchanged);
  // StepBy keeps the moved step between 0 and the given maximum.
  EXPECT_EQ(StepBy(0, -1, 320), 0);
  EXPECT_EQ(StepBy(320, 1, 320), 320);
  EXPECT_EQ(StepBy(20, 1, 40), 21);
}

// Gain 150 is the flat 0 dB step. A band can be added only while fewer than nine exist and the
// last one is not flat, and the last remaining band cannot be deleted.
TEST(GraphPageRules, BandCountRules) {
  EXPECT_FALSE(CanAddBand(1, 150));  // a flat last band blocks adding
  EXPECT_TRUE(CanAddBand(1, 160));
  EXPECT_TRUE(CanAddBand(8, 0));
  EXPECT_FALSE(CanAddBand(9, 160));
  EXPECT_FALSE(CanDeleteBand(1));
  EXPECT_TRUE(CanDeleteBand(2));
  // A flat last band survives only while it is the one selected.
  EXPECT_TRUE(RemovesLastBand(0, 3, 150));
  // While band index 2 of 3 is selected, the flat last band is kept; with a single band nothing is
  // removed.
  EXPECT_FALSE(RemovesLastBand(2, 3, 150));
  EXPECT_FALSE(RemovesLastBand(0, 3, 160));
  EXPECT_FALSE(RemovesLastBand(0, 1, 150));
}

TEST(GraphPageRules, BandNumberFieldAndButton) {
  using R = BandRequest;
  struct Case {
    const char* text;
    int bands, lastGain;
    R::Kind kind;
    int band;
  } typed[] = {
      {"10", 9, 160, R::None, 0}, {"5", 3, 160, R::None, 0},   {"4", 3, 160, R::Add, 3},
      {"4", 3, 150, R::None, 0},  {"2", 3, 150, R::Select, 1}, {"0", 3, 160, R::None, 0},
      {"", 3, 160, R::None, 0},   {" 2", 3, 160, R::None, 0},  {"9", 9, 160, R::Select, 8},
  };
  // Typed numbers count from 1 and the returned band counts from 0. The number one past the last
  // band adds a band when adding is allowed. Higher numbers, zero, empty text and a leading space
  // all do nothing.
  for (const Case& c : typed) {
    const R r = BandNumberCommit(c.text, c.bands, c.lastGain);
    EXPECT_EQ(r.kind, c.kind) << c.text << " of " << c.bands;
    if (r.kind != R::None) {
      EXPECT_EQ(r.band, c.band) << c.text;
    }
  }
  struct Step {
    int selected, delta, bands, lastGain;
    R::Kind kind;
    int band;
  } steps[] = {
      {0, 1, 3, 150, R::Select, 1}, {2, 1, 3, 160, R::Add, 3},     {2, 1, 3, 150, R::None, 0},
      {8, 1, 9, 160, R::None, 0},   {2, -1, 3, 150, R::Select, 1}, {0, -1, 3, 160, R::None, 0},
  };
  for (const Step& s : steps) {
    // Stepping past the last band adds one under the same rule; stepping below band 0, or past the
    // ninth band, does nothing.
    const R r = BandNumberStep(s.selected, s.delta, s.bands, s.lastGain);
    EXPECT_EQ(r.kind, s.kind) << s.selected << " " << s.delta;
    if (r.kind != R::None) {
      EXPECT_EQ(r.band, s.band) << s.selected << " " << s.delta;
    }
  }
}

TEST(GraphPageRules, InputNamesAreUpperCaseAndEightCharacters) {
  // Names are upper-cased and cut to eight characters, and changed compares only those eight with
  // the old name.
  EXPECT_EQ(CommitInputName("bass", "INPUT A").name, "BASS");
  EXPECT_TRUE(CommitInputName("bass", "INPUT A").changed);
  EXPECT_EQ(CommitInputName("subwoofer 12", "INPUT A").name, "SUBWOOFE");
  EXPECT_FALSE(CommitInputName("input a", "INPUT A").changed);
  EXPECT_FALSE(CommitInputName("Input abc", "INPUT AB").changed);  // only 8 characters count
  EXPECT_EQ(CommitInputName("mix-2", "X").name, "MIX-2");
  // In the unit's characters, cut by characters: no "?" and no half character.
  EXPECT_EQ(CommitInputName("über bass", "X").name, "UBER BAS");
  // Marked letters become their plain letter, and a character without one is dropped, so "€
  // 1234567" keeps its space and seven digits.
  EXPECT_EQ(CommitInputName("ïnput a", "INPUT A").changed, false);
  EXPECT_EQ(CommitInputName("€ 1234567", "X").name, " 1234567");
}

}  // namespace
}  // namespace korvan::test
