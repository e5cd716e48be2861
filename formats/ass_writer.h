#pragma once
// Writing ASS (Advanced SubStation Alpha v4+) karaoke, as libass and FFmpeg's ASS reader
// take it: a [Script Info] section, one Default style in a font that has Japanese, and
// [Events] with one Dialogue per display line:
//   Dialogue: 0,0:00:12.00,0:00:12.80,Default,,0,0,0,,{\k5}さ{\k5}く{\k5}ら{\k5}ん{\k60}
// - An event starts with its display line and stays up as karaoke files keep a line, until
//   the next line starts but at most 5 s after its last character, never ending before
//   the display line does nor overlapping the next event (CueEnds in formats/cue_times.h):
//   an event that vanished with its last character would leave the screen empty through
//   every pause of the song.
// - Times are H:MM:SS.cc, hundredths rounded to the nearest.
// - Each text element is preceded by `{\k<cs>}`, its duration in centiseconds: the
//   rounded time of the next element (or of the display line's end) less its own rounded
//   time. The time the event stays up after the display line's end is a last `{\k}` with
//   no text, so the durations add up to the event's length exactly and every character
//   keeps the length the host shows it for: given to the last character instead, a `\kf`
//   sweep or a karaoke effect would crawl over it for seconds. An empty syllable draws
//   nothing. A character shown after the next line has cut the event starts at its end
//   and is never highlighted.
// - Text that ASS would read as markup is escaped: «{» and «}» as «\{» and «\}», which
//   libass shows as braces; a backslash is followed by a WORD JOINER (U+2060), which shows
//   nothing, so that neither «\N», «\n», «\h» nor the «{» of the next «\k» reads as markup.

#include <string>

#include "formats/display_lines.h"

namespace mirelune::formats {

// `sheet` as a complete ASS file with CR LF line breaks.
std::u16string WriteAss(const LyricSheet& sheet);

}  // namespace mirelune::formats
