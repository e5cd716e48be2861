#pragma once
// The lyric file formats, in one table: the names the command line takes after --from
// and --to, a summary for its help, and the reader or writer behind each. A format is
// added here and nowhere else.

#include <span>
#include <string>
#include <string_view>

#include "formats/display_lines.h"
#include "formats/lrc_reader.h"
#include "timing/expected.h"

namespace mirelune::formats {

// One lyric file format.
struct LyricFormat {
  std::string_view name;     // as --from and --to take it
  std::string_view summary;  // what a file of it holds, a few words for --help
  // The file read into the converter's time-tagged text; null for a format never read.
  LrcText (*read)(std::u16string_view file);
  // The sheet written as a file, times in `precision` digits where the format takes
  // them; null for a format never written.
  std::u16string (*write)(const LyricSheet& sheet, int precision);
  bool takesPrecision;  // --precision sets the digits of a second of its times
};

// Every lyric file format, in the order the command line lists them.
std::span<const LyricFormat> LyricFormats();

// The format called `name` (as written, in small letters); null for none.
const LyricFormat* FindLyricFormat(std::string_view name);

}  // namespace mirelune::formats
