#pragma once
// Times as lyric files write them: «mm:ss.xx» inside «[…]» and «<…>» tags in LRC and
// Enhanced LRC. Shared by the LRC reader and the LRC and Enhanced-LRC writers.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "timing/millis.h"

namespace mirelune::formats {

// The first time that rounds to a tag of 100 minutes, «[100:00:00]»: one character longer
// than a time tag, so no time tag to the converter.
inline constexpr Millis kFirstUnwritableTime = 99 * 60000 + 59 * 1000 + 995;

// What stands between the brackets of a tag that may be a time.
enum class LrcTimeKind {
  Time,        // a time the players read
  BrokenTime,  // meant as a time, yet none (`1:2:3:4`, `00:1O.00`, `00:07.0x`)
  NotTime,     // anything else: an ID tag, a word in brackets, ...
};

// How a time is spelt: files in the wild write forms that players read, yet that are no
// standard LRC, and a writer may want to hear of them.
enum class LrcTimeForm {
  Standard,       // mm:ss.xx and the forms above
  CommaFraction,  // mm:ss,xx
  SecondsOnly,    // ss.xx, without minutes
  SecondsPast59,  // mm:ss.xx with seconds of 60 or more, read as that many seconds
};

struct LrcTime {
  LrcTimeKind kind = LrcTimeKind::NotTime;
  Millis millis = 0;                         // for Time
  LrcTimeForm form = LrcTimeForm::Standard;  // for Time
};

// The time written between a tag's brackets: optional spaces, minutes (one or more
// digits), «:», seconds (one or two digits), optionally «.», «,» or «:» and one to three
// digits read as a decimal fraction of a second, optional spaces. Three fields with a «.»
// fraction (`h:mm:ss.xx`) are hours, minutes and seconds; seconds and a fraction alone
// (`ss.xx`) are seconds.
LrcTime ReadLrcTime(std::u16string_view inside);

// Where the tag opened just before `from` closes: the first «]» or «>» of `text` at or
// after `from`, or npos when another tag opens first, the text ends, or no tag could be
// that long.
std::size_t TagClose(std::u16string_view text, std::size_t from);

// `millis` (0 or more) as LRC writes it: minutes with at least two digits and as many as
// needed, «:», two-digit seconds, «.» and the fraction in `precision` digits (2: hundredths
// rounded to the nearest, carrying into seconds and minutes; 3: milliseconds).
void AppendLrcTime(std::u16string& out, Millis millis, int precision);

// Whole hundredths of a second nearest to `millis` (0 or more), 5 ms rounding up.
constexpr Millis NearestCentiseconds(Millis millis) { return millis / 10 + (millis % 10 >= 5 ? 1 : 0); }

}  // namespace mirelune::formats
