/*
 * Turns stored values and name fields into text for the tool's listings. ValueText finds where the
 * setup image keeps the temperature correction and the temperature, builds the delay scales from
 * them and asks the control text model for the string. The other functions convert names between
 * Latin-1 and UTF-8 and escape control characters for TAB-separated output.
 */
#include "tool/value_text.h"

#include <cstdio>

#include "model/control_ids.h"
#include "model/control_text.h"
#include "model/model.h"

namespace korvan::tool {

namespace {
// Word of setup control mcix in an image.
int SetupWord(int mcix) {
  // Words count from 1, one per stored setup control. A control that is not stored gets the word
  // of the next stored one, and 0 means mcix is not a setup control.
  static const Model model;
  int word = 1;
  for (const MCtrl& c : model.Module(kSetupModix).controls) {
    if (c.mcix == mcix) return word;
    if (c.Stored()) ++word;
  }
  return 0;
}
}  // namespace

std::string ValueText(int modix, int mcix, int value, const ParameterImage& image, int delayUnit) {
  // Static, so both positions are looked up once per process.
  static const int correctionWord = SetupWord(mc::TempCorrection);
  static const int temperatureWord = SetupWord(mc::Temperature);
  TextContext context;
  context.delayUnit = delayUnit != 0 ? 1 : 0;
  // Only an image long enough to hold the temperature word gets time scales; a shorter one leaves
  // context.delays as TextContext sets it.
  if (static_cast<int>(image.size()) > temperatureWord)
    context.delays = DelayScales(DelayDisplay::Time,
                                 TimeStepSizes(image[correctionWord] != 0, image[temperatureWord]));
  return ControlValueText(modix, mcix, value, context);
}

std::string Latin1ToUtf8(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      // Two-byte form: 0xE9 becomes 0xC3 0xA9.
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

bool Utf8ToLatin1(const std::string& text, std::string& bytes) {
  bytes.clear();
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      bytes += static_cast<char>(c);
    } else if ((c == 0xC2 || c == 0xC3) && i + 1 < text.size() &&
               (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80) {
      // Only lead bytes 0xC2 and 0xC3 reach Latin-1: C3 A9 gives (3 << 6) | 0x29 = 0xE9. Any other
      // lead byte, or a lead byte without a continuation byte, fails.
      bytes +=
          static_cast<char>(((c & 0x03) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3F));
      ++i;
    } else {
      // bytes keeps what was converted before the failing character.
      return false;
    }
  }
  return true;
}

std::string OneLine(const std::string& text) {
  std::string out;
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) {
      // Four characters plus the terminator: a TAB becomes \x09.
      char esc[5];
      std::snprintf(esc, sizeof esc, "\\x%02X", u);
      out += esc;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace korvan::tool
