#pragma once
// Reading LRC and Enhanced LRC into the converter's own time-tagged text.
//
// The rules are those by which the widely used players and parsers (FFmpeg's LRC
// demuxer, the music players that show lyrics beside the song) read LRC:
// - Lines end with CR LF, LF or CR alone; a leading byte-order mark is no text.
// - A time tag is «[», optional spaces, minutes, «:», seconds below 60, optionally «.» or
//   «:» and one to three digits of a fraction of a second (`.5` is 500 ms, `.045` 45 ms,
//   and the converter's own «[mm:ss:cc]» reads as it always has), optional spaces, «]».
//   Three fields with a «.» fraction, `[h:mm:ss.xx]`, are hours, minutes and seconds.
//   What real files write besides is read as the players read it, with a warning:
//   `[mm:ss,xx]`, `[ss.xx]`, seconds of 60 or more.
// - Only tags at the start of a line are line tags, and one line may carry several
//   (`[00:21.10][00:45.10]chorus`): one entry per tag, each with the line's text. Entries
//   are put in time order, stably, and a line without a time tag keeps its place after
//   the entry before it.
// - Enhanced LRC: a word tag «<…>» inside the text starts a word at that absolute time;
//   the text before the first word tag starts at the line's time, and a word tag with
//   nothing after it only ends the last word. A «[…]» time in mid-line and «<…]» start
//   words too, with a warning.
// - ID tags, `[key:value]` on a line of their own (key letters or «#», any case):
//   `[offset:±N]` shows every lyric N ms earlier (the last one counts); the others, whatever
//   their key, are kept as comment lines «//key:value», so that they pass through the
//   conversion and come back in a lyric file written from the script.
// - A blank timed line (`[00:28.90]` alone) clears the lyrics in the players: a pause to
//   the script, and a comment line «//[mm:ss.xx]» (milliseconds when the time has them)
//   at the head, so that a lyric file written from the script has it again.
// - Lyric text is text: a backslash is written as the script's escaped backslash «\\».
// - A line that is no lyric line (text without a time tag, a broken tag, an ID tag among
//   the lyrics) becomes a comment line with a warning, after an empty line that closes
//   the block before it: the time tags of the lines after it all stay. A line whose time
//   no time tag can hold (100 minutes or more) is left out with a warning.
//
// What comes out is what a user would have typed: one «[mm:ss:cc]» line per entry, or per
// word of an entry with word tags, the last piece of each LRC line carrying "\n" when
// another entry follows it directly, so that the host breaks the line there as it does
// after a segmented lyric line. Empty lines stay, so blocks stay apart.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "timing/millis.h"

namespace mirelune::formats {

// What the reader did with something its writer may not have meant.
enum class LrcWarningKind {
  BrokenLineTag,     // a line tag that is no valid time; the line is kept as a comment
  BrokenSecondTag,   // a line tag after the line's first that is no valid time; kept in its text
  BrokenWordTag,     // a word tag that is no valid time; kept as text
  BadOffset,         // an [offset:] value that is no number of milliseconds; kept as a comment
  BeforeZero,        // a time the offset moves before 0; read as 0
  NoTimeTag,         // a line of text without a time tag; kept as a comment
  IdTagInLyrics,     // an ID tag after the first lyric line; kept as a comment
  OverriddenOffset,  // an [offset:] tag that a later one overrides
  CommaFraction,     // a time written `mm:ss,xx`; read
  SecondsOnly,       // a time written `ss.xx`; read as seconds
  SecondsPast59,     // a time with seconds of 60 or more; read as that many seconds
  LineTagInText,     // a «[…]» time in mid-line; read as a word time
  MixedBrackets,     // a word tag written «<…]»; read
  WordOutOfOrder,    // a word tag earlier than the tag before it on its line
  TooLate,           // a time of 100 minutes or more, which no time tag can hold; its line is left out
};

// Something in the file that was read in a way its writer may not have meant. The front
// ends put it into words.
struct LrcWarning {
  std::size_t line;  // 1-based line of the file
  LrcWarningKind kind;
  // The tag as the file writes it, brackets included; the offset's value for BadOffset and
  // OverriddenOffset; the whole line for NoTimeTag and IdTagInLyrics.
  std::u16string written;
  Millis offset = 0;  // the offset that counts (BeforeZero, TooLate, OverriddenOffset)
};

// The file as the converter's own time-tagged text, with CR LF line breaks.
struct LrcText {
  std::u16string text;
  std::vector<LrcWarning> warnings;      // in the order of their lines
  std::vector<std::size_t> sourceLines;  // the file's line, from 1, of each line of `text`
  // The tag, as the file writes it, of each time-tagged line of `text`, one after another;
  // where the one of each line of `text` ends in it (WrittenTag).
  std::u16string writtenTags;
  std::vector<std::size_t> writtenTagEnds;
};

// The tag, as the file writes it, of line `line` (from 0) of the reading's text; empty for
// a line without a time tag.
std::u16string_view WrittenTag(const LrcText& read, std::size_t line);

// `file` read as LRC or Enhanced LRC. Throws ConversionTooLarge when the text would pass
// the conversion's bound on a result for an input of this size (many tags on one long line).
LrcText ReadLrc(std::u16string_view file);

}  // namespace mirelune::formats
