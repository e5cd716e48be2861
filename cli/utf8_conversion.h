#pragma once
// A conversion from UTF-8 bytes to UTF-8 bytes: the text decoded, its byte-order mark and
// line breaks set aside, converted, and written back in the form it came in.

#include <cstddef>
#include <string>
#include <string_view>

#include "cli/utf8.h"
#include "convert/convert_options.h"

namespace mirelune::cli {

enum class Utf8ConversionStatus {
  Converted,
  InvalidUtf8,  // the input is not UTF-8; `problem` and `offset` say how and where
  TooLarge,     // the result would pass the conversion's bound on its size
};

struct Utf8Conversion {
  Utf8ConversionStatus status = Utf8ConversionStatus::Converted;
  std::string output;                      // the whole result; empty unless converted
  Utf8Problem problem = Utf8Problem::None;
  std::size_t offset = 0;                  // byte offset in the input of the first bad byte
};

// The UTF-8 `input` converted with `options`, as UTF-8 in the input's own form.
Utf8Conversion ConvertUtf8(std::string_view input, const ConvertOptions& options);

}  // namespace mirelune::cli
