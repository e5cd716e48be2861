#pragma once
// The entry of every conversion.

#include <cstddef>
#include <string>
#include <string_view>

#include "convert/convert_options.h"
#include "convert/late_lines.h"
#include "convert/result_limit.h"

namespace mirelune {

// The text converted in the mode the options choose (segmenting, reverse or forward),
// ending with the lyrics header stage. Throws ConversionTooLarge, and returns nothing,
// when the result would pass ResultLimit(text.size()).
std::u16string RunConversion(std::u16string_view text, const ConvertOptions& options);

// The same conversion of a text the caller hands over: in the reverse and segmenting
// modes each stage's input is freed as soon as the next stage has its result, so a large
// text needs about half the memory.
std::u16string RunConversionOnOwnText(std::u16string text, const ConvertOptions& options);

// The forward conversion, header stage included, as RunConversion makes it: the one path
// every forward conversion takes, the whole text being its one piece (see
// forward_in_pieces.h). With `lateLines`, the lines the host shows late are added to it
// from the conversion's own notes (see LateLineReport). Throws ConversionTooLarge.
std::u16string ConvertForward(std::u16string_view text, const ConvertOptions& options, LateLineReport* lateLines);

}  // namespace mirelune
