/*
 * Turns typed text into the unit's printable ASCII. NextChar decodes one UTF-8 character at a
 * time. When a sequence is invalid, incomplete, overlong, a surrogate or above U+10FFFF, it falls
 * back to the single byte, read as Latin-1. UnitText keeps printable ASCII, replaces
 * U+00C0..U+017F by that character's letters from the table, drops everything else, optionally
 * upper-cases, and stops at maxChars.
 */
#include "model/unit_text.h"

#include <array>

namespace korvan {
namespace {

// Plain letters of U+00C0..U+017F ("" for a character without one).
constexpr std::array<const char*, 0x180 - 0xC0> kPlain = {
    // U+00C0
    "A",
    "A",
    "A",
    "A",
    "A",
    "A",
    "AE",
    "C",
    "E",
    "E",
    "E",
    "E",
    "I",
    "I",
    "I",
    "I",
    // U+00D0
    "D",
    "N",
    "O",
    "O",
    "O",
    "O",
    "O",
    "",
    "O",
    "U",
    "U",
    "U",
    "U",
    "Y",
    "TH",
    "ss",
    // U+00E0
    "a",
    "a",
    "a",
    "a",
    "a",
    "a",
    "ae",
    "c",
    "e",
    "e",
    "e",
    "e",
    "i",
    "i",
    "i",
    "i",
    // U+00F0
    "d",
    "n",
    "o",
    "o",
    "o",
    "o",
    "o",
    "",
    "o",
    "u",
    "u",
    "u",
    "u",
    "y",
    "th",
    "y",
    // U+0100
    "A",
    "a",
    "A",
    "a",
    "A",
    "a",
    "C",
    "c",
    "C",
    "c",
    "C",
    "c",
    "C",
    "c",
    "D",
    "d",
    // U+0110
    "D",
    "d",
    "E",
    "e",
    "E",
    "e",
    "E",
    "e",
    "E",
    "e",
    "E",
    "e",
    "G",
    "g",
    "G",
    "g",
    // U+0120
    "G",
    "g",
    "G",
    "g",
    "H",
    "h",
    "H",
    "h",
    "I",
    "i",
    "I",
    "i",
    "I",
    "i",
    "I",
    "i",
    // U+0130
    "I",
    "i",
    "IJ",
    "ij",
    "J",
    "j",
    "K",
    "k",
    "k",
    "L",
    "l",
    "L",
    "l",
    "L",
    "l",
    "L",
    // U+0140
    "l",
    "L",
    "l",
    "N",
    "n",
    "N",
    "n",
    "N",
    "n",
    "n",
    "N",
    "n",
    "O",
    "o",
    "O",
    "o",
    // U+0150
    "O",
    "o",
    "OE",
    "oe",
    "R",
    "r",
    "R",
    "r",
    "R",
    "r",
    "S",
    "s",
    "S",
    "s",
    "S",
    "s",
    // U+0160
    "S",
    "s",
    "T",
    "t",
    "T",
    "t",
    "T",
    "t",
    "U",
    "u",
    "U",
    "u",
    "U",
    "u",
    "U",
    "u",
    // U+0170
    "U",
    "u",
    "U",
    "u",
    "W",
    "w",
    "Y",
    "y",
    "Y",
    "Z",
    "z",
    "Z",
    "z",
    "Z",
    "z",
    "s",
};

// The next character of text from i on; i moves past it. A byte that does not start a complete,
// shortest-form UTF-8 sequence is taken alone, as the Latin-1 character of its value.
char32_t NextChar(std::string_view text, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char b = byte(i);
  // The lead byte sets how many continuation bytes follow. Bytes 0x80..0xC1 and 0xF5..0xFF get 0
  // and are taken alone.
  const int extra = b >= 0xF0 && b <= 0xF4   ? 3
                    : b >= 0xE0 && b <= 0xEF ? 2
                    : b >= 0xC2 && b <= 0xDF ? 1
                                             : 0;
  // The check needs every continuation byte to be inside the text, so a sequence cut off at the
  // end falls back to its first byte.
  if (extra > 0 && text.size() - i > static_cast<size_t>(extra)) {
    // 0x3F >> extra keeps the lead byte's payload bits: 0x1F for two-byte forms, 0x0F for three,
    // 0x07 for four. For example, C3 A9 gives 0x03, then (0x03 << 6) | 0x29 = 0xE9.
    char32_t c = b & (0x3F >> extra);
    bool ok = true;
    for (int k = 1; ok && k <= extra; ++k) {
      // The loop stops at the first byte that is not a continuation byte; the value built so far
      // is then discarded.
      ok = (byte(i + k) & 0xC0) == 0x80;
      c = (c << 6) | (byte(i + k) & 0x3F);
    }
    constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    // kLeast rejects overlong forms: E0 80 80 decodes to 0, which is below 0x800.
    if (ok && c >= kLeast[extra] && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF)) {
      i += 1 + extra;
      return c;
    }
  }
  // Only the lead byte is consumed, so any bytes after it are read as characters of their own.
  ++i;
  return b;
}

}  // namespace

// maxChars counts output bytes, so a replacement of two letters can be cut after its first letter
// at the limit. Upper-casing also covers letters taken from the table.
std::string UnitText(std::string_view text, size_t maxChars, bool upper) {
  std::string out;
  const auto put = [&](char c) {
    if (out.size() >= maxChars) return;
    if (upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    out += c;
  };
  for (size_t i = 0; i < text.size() && out.size() < maxChars;) {
    const char32_t c = NextChar(text, i);
    if (IsUnitChar(c)) {
      put(static_cast<char>(c));
    } else if (c >= 0xC0 && c < 0x180) {
      for (const char* p = kPlain[c - 0xC0]; *p; ++p) put(*p);
    }
  }
  return out;
}

}  // namespace korvan
