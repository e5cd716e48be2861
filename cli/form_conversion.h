#pragma once
// A decoded text converted with its outer form set aside and put back afterwards.

#include <optional>
#include <string>

#include "convert/convert_options.h"

namespace mirelune::cli {

// `text` converted with `options`, in the byte-order mark and line breaks it came in;
// nothing when the result would pass the conversion's bound on its size. `text` is taken
// by value so that its memory is given back before the result grows.
std::optional<std::u16string> ConvertKeepingForm(std::u16string text, const ConvertOptions& options);

}  // namespace mirelune::cli
