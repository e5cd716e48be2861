#pragma once
// The reverse mode's result as a lyric file sees it: display lines with the moments at
// which the host shows them. Every lyric-file writer starts from this.
//
// - The elements of a script line are those the reverse mode writes, one per tag or
//   character, at the moment the host shows it; waits and «\_q» are no elements of the
//   result (below 100 minutes, where the reverse mode can still recognise their lines).
// - A display line is the run of elements between two «\n» elements of one script line.
//   Elements that are tags («\s[…]», «\h», «\e», …) show no text and are left out; an
//   escaped backslash shows one backslash. A display line without text is left out.
// - It starts when its first text element is shown and ends when the host shows the next
//   element after its last text element (the «\n» or a following tag); at the end of the
//   script line, at its last text element's time plus that element's display time.
// - Comment lines «//key:value», the key made of ASCII letters and «#», are the file's ID
//   tags, whatever the key (players pass over those they do not know), except `offset`:
//   the times are already those at which the lines are shown. Comment lines «//[mm:ss.xx]»
//   (any time LRC writes) are the file's blank timed lines, which players take to clear the
//   lyrics. Every other plain line (the lyrics header, titles) is no part of a lyric file.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "convert/convert_options.h"
#include "timing/millis.h"

namespace mirelune::formats {

// One element of text and the moment it is shown.
struct ShownText {
  Millis time;
  std::u16string_view text;  // one character, a surrogate pair, or the backslash of «\\»
};

struct DisplayLine {
  Millis start;
  Millis end;                    // never before start
  std::vector<ShownText> texts;  // at least one, in the order shown, times never decreasing
  bool opensScriptLine;          // the first display line of its script line
};

// An ID tag for the head of a lyric file.
struct LyricIdTag {
  std::u16string_view key;  // as written, any case
  std::u16string_view value;
};

struct LyricSheet {
  std::vector<LyricIdTag> idTags;
  std::vector<DisplayLine> lines;
  std::vector<Millis> blankLines;  // the moments of the blank timed lines, in time order
};

// The display lines of `script` (lines ending with CR LF) at the message speed and with
// the no-wait setting of `options`. The sheet's texts point into `script`.
LyricSheet ReadDisplayLines(std::u16string_view script, const ConvertOptions& options);

// `text` appended to `out` so that it stays on one line of a file: a CR or LF that the
// script held as text becomes a space.
void AppendOnOneLine(std::u16string& out, std::u16string_view text);

}  // namespace mirelune::formats
