#pragma once
// The characters a unit stores in its names (preset names, input names, the unit's own name):
// printable ASCII, blank (0x20) to tilde (0x7E), one byte each. Typed text arrives as UTF-8;
// every name the editor stores or sends goes through UnitText, so no name holds a byte the unit
// cannot show or half a character.

#include <string>
#include <string_view>

namespace korvan {

// True for a character the unit stores.
constexpr bool IsUnitChar(char32_t c) {
  return c >= 0x20 && c <= 0x7E;
}

// text (UTF-8; a byte that is no part of a UTF-8 sequence counts as the Latin-1 character of that
// value) in the unit's characters: a Latin letter with a mark becomes its plain letter ("É" "E",
// "ß" "ss", "Æ" "AE"), any other character the unit cannot store is left out. upper turns
// a..z into A..Z. At most maxChars characters are kept.
std::string UnitText(std::string_view text, size_t maxChars, bool upper);

}  // namespace korvan
