#pragma once
// Decoding and encoding through the C library's iconv, for every encoding but UTF-8,
// which has its own strict codec. Texts are UTF-16 code units on this side.

#include <string>
#include <string_view>

#include "cli/codec_result.h"

namespace mirelune::cli {

// Whether iconv converts between `encoding` and UTF-16 in both directions.
bool IconvKnows(const std::string& encoding);

// `bytes` in `encoding` as UTF-16 code units, or the kind and byte offset of the first bad sequence.
Decoded DecodeWithIconv(std::string_view bytes, const std::string& encoding);

// `text` in `encoding`, or the first character it cannot write and its line. Nothing is
// replaced or left out: a character without bytes in the encoding is always reported.
Encoded EncodeWithIconv(std::u16string_view text, const std::string& encoding);

}  // namespace mirelune::cli
