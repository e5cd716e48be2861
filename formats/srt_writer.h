#pragma once
// Writing SubRip (SRT), as FFmpeg's SRT reader and the video players take it: numbered
// cues from 1, each the number, `HH:MM:SS,mmm --> HH:MM:SS,mmm` in whole milliseconds,
// the line's text, and an empty line.
// - A cue starts with its display line and stays up as subtitles made by hand do, until
//   the next line starts but at most 5 s after its last character, never ending before
//   the display line does nor overlapping the next cue (CueEnds in formats/cue_times.h):
//   a cue that vanished with its last character would leave the screen empty through
//   every pause of the song.

#include <string>

#include "formats/display_lines.h"

namespace mirelune::formats {

// `sheet` as SRT with CR LF line breaks.
std::u16string WriteSrt(const LyricSheet& sheet);

}  // namespace mirelune::formats
