#pragma once
// Writing LRC: `[mm:ss.xx]text`, one line per display line.
//
// Written strictly, in the form every LRC reader accepts (FFmpeg's LRC demuxer, the music
// players that show lyrics): minutes with at least two digits and as many as they need
// (LRC has no hours); the time rounded to the nearest hundredth, carrying into seconds
// and minutes, so that no tag reads `[00:60.00]`; with precision 3, `[mm:ss.xxx]`. ID
// tags (`[ti:…]`, `[ar:…]`, any key the script kept) head the file, then an empty line; an
// empty line also stands between the display lines of two script lines, which players pass
// over and which keeps the blocks apart when the file is read back. Blank timed lines
// (`[00:28.90]` alone), which players take to clear the lyrics, stand in time order among
// the display lines.

#include <string>

#include "formats/display_lines.h"

namespace mirelune::formats {

// `sheet` as LRC with times in `precision` (2 or 3) digits of a second, CR LF line breaks.
std::u16string WriteLrc(const LyricSheet& sheet, int precision);

// The LRC lines of `sheet` after its ID tags, with Enhanced LRC's word tags when `wordTags`.
std::u16string WriteLrcLines(const LyricSheet& sheet, int precision, bool wordTags);

}  // namespace mirelune::formats
