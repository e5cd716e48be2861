#include "timing/wait_value.h"

#include <cstddef>

#include "timing/code_units.h"

namespace mirelune {
std::optional<Millis> ReadWaitValue(std::u16string_view contents) {
  std::size_t i = 0;
  bool negative = false;
  if (i < contents.size() && (contents[i] == u'+' || contents[i] == u'-')) {
    negative = contents[i] == u'-';
    ++i;
  }

  // Whole milliseconds, held at the range's end once they pass it; the rest of
  // the digits must still be read, since one stray character makes it no number.
  Millis whole = 0;
  const std::size_t wholeStart = i;
  for (; i < contents.size() && IsAsciiDigit(contents[i]); ++i) {
    const Millis digit = contents[i] - u'0';
    whole = whole > (kMillisMax - digit) / 10 ? kMillisMax : whole * 10 + digit;
  }
  if (i == wholeStart) return std::nullopt;

  // The fraction decides the rounding alone: its first digit, and whether any
  // later digit is not zero (a half is exact only when none is).
  int firstFractionDigit = 0;
  bool beyondHalf = false;
  if (i < contents.size() && contents[i] == u'.') {
    ++i;
    const std::size_t fractionStart = i;
    for (; i < contents.size() && IsAsciiDigit(contents[i]); ++i) {
      if (i == fractionStart) {
        firstFractionDigit = contents[i] - u'0';
      } else if (contents[i] != u'0') {
        beyondHalf = true;
      }
    }
    if (i == fractionStart) return std::nullopt;
  }
  if (i != contents.size()) return std::nullopt;

  const bool roundUp = firstFractionDigit > 5 || (firstFractionDigit == 5 && (beyondHalf || whole % 2 == 1));
  if (roundUp && whole < kMillisMax) ++whole;
  return negative ? -whole : whole;
}

}  // namespace mirelune
