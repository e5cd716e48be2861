#pragma once
// The keys of LRC's ID tags, `[key:value]` on a line of their own: the characters a key
// may hold (ASCII letters and «#», in any case) and the keys that mean something to the
// players. The LRC reader keeps every ID tag as a comment line «//key:value» and applies
// the offset; a lyric file written from a script takes back only the standard keys, as
// other comment lines are the script's own.

#include <cstddef>
#include <string_view>

#include "timing/code_units.h"

namespace mirelune::formats {

// True for a character a key may hold: an ASCII letter or «#».
constexpr bool IsLrcKeyChar(char16_t c) { return IsAsciiLetter(c) || c == u'#'; }

// The keys LRC players read as ID tags (title, artist, album, author, the file's maker,
// the song's length, the program and its version, a comment), in small letters.
inline constexpr std::u16string_view kStandardLrcKeys[] = {u"ti",     u"ar", u"al", u"au", u"by",
                                                           u"length", u"re", u"ve", u"#"};

// The key whose value, in milliseconds, shows every lyric of the file that much earlier.
inline constexpr std::u16string_view kOffsetKey = u"offset";

// Where the run of key characters that starts at `from` in `text` ends.
std::size_t LrcKeyEnd(std::u16string_view text, std::size_t from);

// True when `key` is one of kStandardLrcKeys, in any case.
bool IsStandardLrcKey(std::u16string_view key);

// True when `key` is kOffsetKey, in any case.
bool IsOffsetKey(std::u16string_view key);

}  // namespace mirelune::formats
