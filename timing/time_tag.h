#pragma once
// Time tags «[mm:ss:cc]»: the moment a lyric line is to be shown. Positions are
// 0-based code-unit offsets; a time tag is only looked for where a line begins.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "timing/millis.h"

namespace mirelune {

// Characters a time tag occupies; the line's text follows it.
inline constexpr std::size_t kTimeTagLength = 10;

// True when the ten characters of Tin from l form «[##:##:##]» with ASCII digits.
bool CheckTTag(std::u16string_view Tin, std::size_t l);

// Milliseconds of the time tag whose «[» stands at i; fields are not range-checked.
Millis ReadTTag(std::u16string_view Txt, std::size_t i);

// The time tag for T milliseconds, rounded to the nearest hundredth (5 ms rounds up).
// A negative T is first set to 0 in the caller's variable. From 100 minutes on, the
// minutes take as many digits as they need and the tag is longer than ten characters.
std::u16string TimeTag(Millis& T);

// A time tag held in place, so that converters writing one per element allocate nothing.
struct TimeTagText {
  std::array<char16_t, 32> chars;
  std::size_t size;
  std::u16string_view view() const { return {chars.data(), size}; }
};

// TimeTag(T) without allocating.
TimeTagText FormatTimeTag(Millis& T);

}  // namespace mirelune
