#pragma once
// The keys of LRC's ID tags, `[key:value]` on a line of their own: the characters a key
// may hold (ASCII letters and «#», in any case) and the offset key. The LRC reader applies
// a valid offset and keeps every other ID tag as a comment line «//key:value»; a lyric
// file written from a script takes each such comment back as an ID tag, but the offset's.

#include <cstddef>
#include <string_view>

#include "timing/code_units.h"

namespace mirelune::formats {

// True for a character a key may hold: an ASCII letter or «#».
constexpr bool IsLrcKeyChar(char16_t c) { return IsAsciiLetter(c) || c == u'#'; }

// The key whose value, in milliseconds, shows every lyric of the file that much earlier.
inline constexpr std::u16string_view kOffsetKey = u"offset";

// Where the run of key characters that starts at `from` in `text` ends.
std::size_t LrcKeyEnd(std::u16string_view text, std::size_t from);

// True when `key` is kOffsetKey, in any case.
bool IsOffsetKey(std::u16string_view key);

}  // namespace mirelune::formats
