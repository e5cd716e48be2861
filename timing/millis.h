#pragma once
// Times on the script side, in whole milliseconds. Sums saturate at the ends of
// the 64-bit range, so no text, however many long waits it holds, can overflow one.

#include <cstdint>
#include <limits>

namespace mirelune {

using Millis = std::int64_t;

inline constexpr Millis kMillisMax = std::numeric_limits<Millis>::max();
inline constexpr Millis kMillisMin = std::numeric_limits<Millis>::min();

// a + b, held at the range's ends instead of overflowing.
constexpr Millis SaturatingAdd(Millis a, Millis b) {
  Millis sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? kMillisMax : kMillisMin;
}

// a - b, held at the range's ends instead of overflowing.
constexpr Millis SaturatingSub(Millis a, Millis b) {
  Millis difference = 0;
  if (!__builtin_sub_overflow(a, b, &difference)) return difference;
  return b < 0 ? kMillisMax : kMillisMin;
}

// a * b for a count of display units a and a message speed b, held at the range's end.
constexpr Millis SaturatingMul(std::uint64_t a, Millis b) {
  Millis product = 0;
  if (!__builtin_mul_overflow(a, b, &product)) return product;
  return b >= 0 ? kMillisMax : kMillisMin;
}

}  // namespace mirelune
