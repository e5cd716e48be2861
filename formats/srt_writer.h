#pragma once
// Writing SubRip (SRT), as FFmpeg's SRT reader and the video players take it: numbered
// cues from 1, each the number, `HH:MM:SS,mmm --> HH:MM:SS,mmm` from the display line's
// start to its end in whole milliseconds, the line's text, and an empty line.

#include <string>

#include "formats/display_lines.h"

namespace mirelune::formats {

// `sheet` as SRT with CR LF line breaks.
std::u16string WriteSrt(const LyricSheet& sheet);

}  // namespace mirelune::formats
