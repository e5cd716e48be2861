#pragma once
// Texts for the benchmarks: realistic lyrics in each mode's input form, and inputs
// built to make a careless converter slow. Each is grown to about `size` code units.

#include <cstddef>
#include <string>

namespace mirelune::bench {

// Time-tagged lyric blocks with Japanese words and a few tags: the forward mode's input.
std::u16string TimedLyrics(std::size_t size);
// The forward conversion of TimedLyrics: script lines with waits, the reverse mode's input.
std::u16string ScriptLyrics(std::size_t size);
// Plain lyric lines in stanzas: the segmenting mode's input.
std::u16string PlainLyrics(std::size_t size);

// A time-tagged line of «\s[» that never close, and a short tagged line after it.
std::u16string UnclosedBrackets(std::size_t size);
// A time-tagged line of «\_w[» that never close, and a short tagged line after it.
std::u16string UnclosedWaits(std::size_t size);
// A time-tagged line of lyrics with no line break in it, and a short tagged line after it.
std::u16string OneLongLine(std::size_t size);
// Time-tagged blocks whose lines are mostly tags.
std::u16string DenseTags(std::size_t size);
// Nothing but line breaks.
std::u16string OnlyLineBreaks(std::size_t size);

}  // namespace mirelune::bench
