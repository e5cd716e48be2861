#include "timing/time_tag.h"

#include <cstdint>

#include "timing/code_units.h"
#include "timing/decimal.h"

namespace mirelune {
namespace {

// The digit at i; a missing or non-digit character counts as 0.
Millis DigitAt(std::u16string_view text, std::size_t i) {
  return i < text.size() && IsAsciiDigit(text[i]) ? text[i] - u'0' : 0;
}

Millis TwoDigitField(std::u16string_view text, std::size_t i) { return DigitAt(text, i) * 10 + DigitAt(text, i + 1); }

// A field written with at least two digits. Kept inline, where its two-digit case is a
// couple of stores: the reverse mode writes a time tag for every element.
[[gnu::always_inline]] inline void AppendField(TimeTagText& tag, std::uint64_t value) {
  tag.size = static_cast<std::size_t>(WriteDecimal(tag.chars.data() + tag.size, value, 2) - tag.chars.data());
}

void AppendChar(TimeTagText& tag, char16_t c) { tag.chars[tag.size++] = c; }

}  // namespace

bool CheckTTag(std::u16string_view Tin, std::size_t l) {
  if (l > Tin.size() || Tin.size() - l < kTimeTagLength) return false;
  const char16_t* t = Tin.data() + l;
  return t[0] == u'[' && IsAsciiDigit(t[1]) && IsAsciiDigit(t[2]) && t[3] == u':' && IsAsciiDigit(t[4]) &&
         IsAsciiDigit(t[5]) && t[6] == u':' && IsAsciiDigit(t[7]) && IsAsciiDigit(t[8]) && t[9] == u']';
}

Millis ReadTTag(std::u16string_view Txt, std::size_t i) {
  if (i <= Txt.size() && Txt.size() - i >= kTimeTagLength) {
    // Callers have checked the tag: its fields are digits.
    const char16_t* t = Txt.data() + i;
    const auto field = [t](std::size_t at) { return Millis{t[at] - u'0'} * 10 + (t[at + 1] - u'0'); };
    return field(1) * 60000 + field(4) * 1000 + field(7) * 10;
  }
  return TwoDigitField(Txt, i + 1) * 60000 + TwoDigitField(Txt, i + 4) * 1000 + TwoDigitField(Txt, i + 7) * 10;
}

TimeTagText FormatTimeTag(Millis& T) {
  if (T < 0) T = 0;
  const std::uint64_t rounded = static_cast<std::uint64_t>(T) + 5;
  const std::uint64_t minutes = rounded / 60000;
  const auto seconds = static_cast<unsigned>(rounded % 60000 / 1000);
  const auto hundredths = static_cast<unsigned>(rounded % 1000 / 10);
  TimeTagText tag{};
  if (minutes < 100) {
    // Below 100 minutes every field has two digits in fixed places: the reverse mode
    // writes a tag for every element, so this is its most frequent work.
    const auto digit = [](unsigned value) { return static_cast<char16_t>(u'0' + value); };
    const auto m = static_cast<unsigned>(minutes);
    tag.chars = {u'[', digit(m / 10),          digit(m % 10),          u':', digit(seconds / 10), digit(seconds % 10),
                 u':', digit(hundredths / 10), digit(hundredths % 10), u']'};
    tag.size = kTimeTagLength;
    return tag;
  }
  AppendChar(tag, u'[');
  AppendField(tag, minutes);
  AppendChar(tag, u':');
  AppendField(tag, seconds);
  AppendChar(tag, u':');
  AppendField(tag, hundredths);
  AppendChar(tag, u']');
  return tag;
}

std::u16string TimeTag(Millis& T) { return std::u16string(FormatTimeTag(T).view()); }

}  // namespace mirelune
