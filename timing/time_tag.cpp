#include "timing/time_tag.h"

#include <cstdint>

namespace mirelune {
namespace {

constexpr bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The two-digit field at i; a missing or non-digit character counts as 0.
Millis TwoDigitField(std::u16string_view text, std::size_t i) {
  Millis value = 0;
  for (std::size_t k = i; k < i + 2; ++k) {
    const char16_t c = k < text.size() ? text[k] : u'0';
    value = value * 10 + (IsDigit(c) ? c - u'0' : 0);
  }
  return value;
}

// A field written with at least two digits.
void AppendField(std::u16string& out, std::uint64_t value) {
  if (value < 10) out += u'0';
  std::u16string digits;
  do {
    digits += static_cast<char16_t>(u'0' + value % 10);
    value /= 10;
  } while (value > 0);
  out.append(digits.rbegin(), digits.rend());
}

}  // namespace

bool CheckTTag(std::u16string_view Tin, std::size_t l) {
  if (l > Tin.size() || Tin.size() - l < kTimeTagLength) return false;
  const std::u16string_view tag = Tin.substr(l, kTimeTagLength);
  constexpr std::u16string_view kPattern = u"[##:##:##]";
  for (std::size_t k = 0; k < kTimeTagLength; ++k) {
    if (kPattern[k] == u'#' ? !IsDigit(tag[k]) : tag[k] != kPattern[k]) return false;
  }
  return true;
}

Millis ReadTTag(std::u16string_view Txt, std::size_t i) {
  return TwoDigitField(Txt, i + 1) * 60000 + TwoDigitField(Txt, i + 4) * 1000 + TwoDigitField(Txt, i + 7) * 10;
}

std::u16string TimeTag(Millis& T) {
  if (T < 0) T = 0;
  const std::uint64_t rounded = static_cast<std::uint64_t>(T) + 5;
  std::u16string tag = u"[";
  AppendField(tag, rounded / 60000);
  tag += u':';
  AppendField(tag, rounded % 60000 / 1000);
  tag += u':';
  AppendField(tag, rounded % 1000 / 10);
  tag += u']';
  return tag;
}

}  // namespace mirelune
