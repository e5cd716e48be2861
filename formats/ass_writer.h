#pragma once
// Writing ASS (Advanced SubStation Alpha v4+) karaoke, as libass and FFmpeg's ASS reader
// take it: a [Script Info] section, one Default style in a font that has Japanese, and
// [Events] with one Dialogue per display line from its start to its end:
//   Dialogue: 0,0:00:12.00,0:00:12.20,Default,,0,0,0,,{\k5}さ{\k5}く{\k5}ら{\k5}ん
// - Times are H:MM:SS.cc, hundredths rounded to the nearest.
// - Each text element is preceded by `{\k<cs>}`, its duration in centiseconds: the
//   rounded time of the next element (or of the line's end) less its own rounded time,
//   so that the durations of a line add up to the line's length exactly.
// - Text that ASS would read as markup is escaped: «{» and «}» as «\{» and «\}», which
//   libass shows as braces; a backslash is followed by a WORD JOINER (U+2060), which shows
//   nothing, so that neither «\N», «\n», «\h» nor the «{» of the next «\k» reads as markup.

#include <string>

#include "formats/display_lines.h"

namespace mirelune::formats {

// `sheet` as a complete ASS file with CR LF line breaks.
std::u16string WriteAss(const LyricSheet& sheet);

}  // namespace mirelune::formats
