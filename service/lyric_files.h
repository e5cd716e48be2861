#pragma once
// Lyric files a conversion reads or writes instead of the converter's own text: a file
// read into the forward mode, or the reverse mode's result written as a file instead of
// as element lines. The formats and their readers and writers are the table in
// formats/lyric_formats.h.

#include <optional>

#include "formats/lyric_formats.h"

namespace mirelune {

// The lyric files a conversion reads or writes; both absent for the converter's own text.
struct LyricFiles {
  const formats::LyricFormat* from = nullptr;  // one of formats::LyricFormats() that is read, or null
  const formats::LyricFormat* to = nullptr;    // one that is written, or null
  std::optional<int> precision;                // digits of a second where the format takes them; absent: 2
};

}  // namespace mirelune
