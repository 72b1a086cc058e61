#include "model/unit_text.h"

#include <gtest/gtest.h>

namespace korvan::test {
namespace {

TEST(UnitTextTest, KeepsOnlyWhatTheUnitStoresCutByCharacters) {
  struct Case {
    const char* typed;
    size_t max;
    bool upper;
    const char* stored;
  } cases[] = {
      {"bass", 8, true, "BASS"},
      {"subwoofer", 8, true, "SUBWOOFE"},
      {"mix-2 {~}", 16, false, "mix-2 {~}"},
      // Marked letters become their plain letters, before the cut and in upper case.
      {"Grüße", 8, true, "GRUSSE"},
      {"naïve über", 8, true, "NAIVE UB"},
      {"CAFÉ BAR", 16, false, "CAFE BAR"},
      {"ÉTÉ", 16, false, "ETE"},
      {"Œuvre Ærø", 16, true, "OEUVRE AERO"},
      {"1234567é", 8, true, "1234567E"},
      // Characters without a plain letter are left out, never cut in half or shown as "?".
      {"€uro", 8, true, "URO"},
      {"\xE2\x82", 8, true, "A"},  // not UTF-8: each byte its Latin-1 character
      {"ab\xE9"
       "cd",
       8, true, "ABECD"},                       // a Latin-1 byte
      {"tab\there\x7F", 16, false, "tabhere"},  // control characters
      {"日本 ok 🎛", 16, false, " ok "},
      {"", 8, true, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(UnitText(c.typed, c.max, c.upper), c.stored) << c.typed;
  // Whatever comes in, each stored byte is one the unit shows.
  std::string all;
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  for (char32_t cp = 0x80; cp < 0x800; ++cp) {
    all += static_cast<char>(0xC0 | (cp >> 6));
    all += static_cast<char>(0x80 | (cp & 0x3F));
  }
  for (char ch : UnitText(all, all.size(), false))
    EXPECT_TRUE(IsUnitChar(static_cast<unsigned char>(ch)));
}

}  // namespace
}  // namespace korvan::test
