#pragma once
// How long a subtitle cue stays up. A display line ends, as the host shows it, when the
// next element comes; a subtitle that vanished then would leave the screen empty through
// every pause of the song. Subtitles made by hand and karaoke files keep a line up until
// the next one starts, and so do SRT cues and ASS events written from display lines:
// - A cue ends when the next display line starts, but no later than 5 s after its last
//   character appears, so that an instrumental break does not keep a stale line up.
// - It never ends before the display line does (a wait before its «\n» keeps it up
//   longer), unless the next line starts first: two cues never overlap, as a player
//   stacks overlapping cues and the lines would jump.
// - "The next display line" is the next in time, not in the file: players show cues in
//   time order, and a negative wait before «\n», or script lines out of time order, can
//   start a line before the one above it. Of lines with the same start the later in the
//   file comes next, so the earlier ends at its start and only the later is seen.
// - The last line has no next one and stays up the full 5 s after its last character,
//   the same hold as before a long break, so that the song's last words do not flash by.

#include <span>
#include <vector>

#include "formats/display_lines.h"
#include "timing/millis.h"

namespace mirelune::formats {

// The longest a cue stays up after its last character appears, unless its display line
// itself lasts longer.
inline constexpr Millis kLongestCueHold = 5000;

// The end of each line's cue, in the order of `lines`: never before the line's start.
std::vector<Millis> CueEnds(std::span<const DisplayLine> lines);

}  // namespace mirelune::formats
