/*
 * Writes a lyric sheet as SubRip text: each display line becomes one numbered cue, starting at the
 * line's start and ending at the matching entry of CueEnds, which is computed once for all lines.
 */
#include "formats/srt_writer.h"

#include <vector>

#include "formats/cue_times.h"
#include "timing/decimal.h"

namespace mirelune::formats {
namespace {

// Splits whole milliseconds into fields, e.g. 3723004 gives 01:02:03,004.
void AppendSrtTime(std::u16string& out, Millis millis) {
  AppendDecimal(out, millis / 3600000, 2);
  out.push_back(u':');
  AppendDecimal(out, millis / 60000 % 60, 2);
  out.push_back(u':');
  AppendDecimal(out, millis / 1000 % 60, 2);
  out.push_back(u',');
  AppendDecimal(out, millis % 1000, 3);
}

}  // namespace

std::u16string WriteSrt(const LyricSheet& sheet) {
  std::u16string out;
  const std::vector<Millis> cueEnds = CueEnds(sheet.lines);
  for (std::size_t i = 0; i < sheet.lines.size(); ++i) {
    const DisplayLine& line = sheet.lines[i];
    AppendDecimal(out, i + 1);
    out.append(u"\r\n");
    AppendSrtTime(out, line.start);
    out.append(u" --> ");
    AppendSrtTime(out, cueEnds[i]);
    out.append(u"\r\n");
    // All of the line's texts go onto a single text line.
    for (const ShownText& shown : line.texts) AppendOnOneLine(out, shown.text);
    out.append(u"\r\n\r\n");
  }
  return out;
}

}  // namespace mirelune::formats
