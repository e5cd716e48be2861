#pragma once
// Writing Enhanced LRC: LRC with a word tag `<mm:ss.xx>` before every text element of a
// display line and one after its last, at the line's end:
//   [00:12.00]<00:12.00>さ<00:12.05>く<00:12.10>ら<00:12.15>
// The players that read word timing (and FFmpeg's LRC demuxer, which shows the words
// with their tags as text) take this form; every rule of the LRC writer holds for the
// line tags and the word tags alike. A blank timed line has no word to tag and stays `[mm:ss.xx]`.

#include <string>

#include "formats/display_lines.h"

namespace mirelune::formats {

// `sheet` as Enhanced LRC with times in `precision` (2 or 3) digits, CR LF line breaks.
std::u16string WriteElrc(const LyricSheet& sheet, int precision);

}  // namespace mirelune::formats
