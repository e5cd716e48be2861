#pragma once
// Lyric lines the host shows late. The forward conversion makes each line appear at its
// time tag by waiting for the gap between two tags less the time the text before takes
// to show; when that text takes longer than the gap there is no wait to shorten, and the
// line, with the rest of its script line after it, follows late. Catching up, the next
// waits of the block are shortened by the delay until a gap's slack has absorbed it;
// without, every later line of the block keeps it.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "convert/conversion.h"
#include "convert/convert_options.h"
#include "timing/millis.h"

namespace mirelune {

struct LateLine {
  std::size_t line;          // the input line, from 1
  Millis tagTime;            // its time tag, as the input writes it
  Millis shownTime;          // when the host shows its first character, as the reverse mode stamps it
  Millis textBefore;         // display time of the previous time-tagged line's text in the same script
                             // line, or, for a script line's first line, of the tags that open it
  Millis gap;                // its tag less the previous line's tag (0 for a script line's first line)
  Millis carried = 0;        // how late the waits show the previous line, a delay that runs on into the gap
  bool caughtUp = true;      // the waits of its block are shortened by such delays (ConvertOptions::CatchUp)
  std::u16string written{};  // its tag as a lyric file read first writes it; empty for the input's own tag
};

// A time tag the forward conversion drops by the block rule: its line follows a plain
// line inside its block, with no empty line before it to start a new block.
struct DroppedTag {
  std::size_t line;    // the input line, from 1
  std::u16string tag;  // as the input writes it
};

struct LateLineReport {
  std::vector<LateLine> late;             // in input order
  std::size_t timedLines;                 // time-tagged lines the host shows at a time of their own
  std::vector<DroppedTag> droppedTags{};  // in input order
};

// The lines of a forward conversion of `text` whose first character the host shows
// later than their time tag can say, that is at least 10 ms late once rounded to
// hundredths as a time tag is. Nothing in the other modes. The forward conversion itself
// (ConvertForward) finds them; this converts and keeps only the report. Linear in the
// text; throws ConversionTooLarge where RunConversion would.
LateLineReport FindLateLines(std::u16string_view text, const ConvertOptions& options);

// The same report from a forward conversion already made: `result` is what Convert made
// of `text` (after the time-tag correction, which moves no line), and `joined` where it
// put each time-tagged line's text. Walks the result once; converts nothing.
LateLineReport LateLinesOf(std::u16string_view text, std::u16string_view result, const std::vector<JoinedLine>& joined,
                           const ConvertOptions& options);

// How late the line is as time tags tell it: its shown time rounded to hundredths,
// less its tag time.
Millis Lateness(const LateLine& late);

}  // namespace mirelune
