#pragma once
// Whole numbers written in decimal, for every layer that writes one: time tags, wait
// tags, the fields of lyric-file times, cue numbers and the command line's messages.
// The digits go straight where the caller wants them, so that converters writing one
// number per element allocate and copy nothing. Characters are named in hexadecimal, as
// Unicode names them.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace mirelune {

// Most digits a number takes: 20 hold the largest 64-bit value.
inline constexpr std::size_t kMostDecimalDigits = 20;

// `value` in decimal with at least `width` digits, zeros in front, written from `out`
// on; where the digits end. `out` has room for kMostDecimalDigits and for `width`.
template <typename Char>
constexpr Char* WriteDecimal(Char* out, std::uint64_t value, std::size_t width = 1) {
  // Two digits at most, as in every field of a time: the reverse mode writes three per
  // element, so these go without a loop.
  if (value < 100 && width <= 2) {
    if (value < 10 && width < 2) {
      *out = static_cast<Char>(Char('0') + value);
      return out + 1;
    }
    out[0] = static_cast<Char>(Char('0') + value / 10);
    out[1] = static_cast<Char>(Char('0') + value % 10);
    return out + 2;
  }
  std::size_t count = 1;
  for (std::uint64_t rest = value / 10; rest > 0; rest /= 10) ++count;
  Char* const end = out + (count < width ? width : count);
  for (Char* at = end; at != out; value /= 10) *--at = static_cast<Char>(Char('0') + value % 10);
  return end;
}

// `value` in decimal with at least `width` digits (at most kMostDecimalDigits) appended to `out`.
inline void AppendDecimal(std::u16string& out, std::uint64_t value, std::size_t width = 1) {
  char16_t digits[kMostDecimalDigits];
  out.append(digits, static_cast<std::size_t>(WriteDecimal(digits, value, width) - digits));
}

// `codePoint` as at least four upper-case hexadecimal digits appended to `out`, as in
// "U+00E9" or JSON's "\u00E9": without printf, whose formatting the page's module would
// otherwise carry for these few characters alone.
inline void AppendCodePointHex(std::string& out, std::uint32_t codePoint) {
  constexpr std::string_view kDigits = "0123456789ABCDEF";
  int shift = 12;
  while (shift < 28 && (codePoint >> (shift + 4)) != 0) shift += 4;
  for (; shift >= 0; shift -= 4) out += kDigits[(codePoint >> shift) & 0xF];
}

}  // namespace mirelune
