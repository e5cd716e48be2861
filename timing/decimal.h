#pragma once
// Whole numbers written in decimal, for every layer that writes one: time tags, wait
// tags, the fields of lyric-file times, cue numbers and the command line's messages.
// The digits are made in place, so that converters writing one per element allocate
// nothing.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace mirelune {

// The decimal digits of a number, held in place.
struct DecimalText {
  // 20 digits hold the largest 64-bit value; a wider field is cut to this many.
  std::array<char16_t, 20> digits;
  std::size_t size;
  std::u16string_view view() const { return {digits.data() + digits.size() - size, size}; }
};

// `value` in decimal with at least `width` digits, zeros in front.
constexpr DecimalText Decimal(std::uint64_t value, std::size_t width = 1) {
  DecimalText text{};
  std::size_t start = text.digits.size();
  do {
    text.digits[--start] = static_cast<char16_t>(u'0' + value % 10);
    value /= 10;
  } while (value > 0);
  while (text.digits.size() - start < width && start > 0) text.digits[--start] = u'0';
  text.size = text.digits.size() - start;
  return text;
}

// `value` in decimal with at least `width` digits appended to `out`.
inline void AppendDecimal(std::u16string& out, std::uint64_t value, std::size_t width = 1) {
  out.append(Decimal(value, width).view());
}

}  // namespace mirelune
