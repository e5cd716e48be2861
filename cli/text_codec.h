#pragma once
// Bytes to text and back in a chosen Encoding: UTF-8 by the converter's own codec,
// every other encoding through iconv.

#include <string_view>

#include "cli/codec_result.h"
#include "cli/encoding.h"

namespace mirelune::cli {

// `bytes` read in `encoding`.
Decoded Decode(std::string_view bytes, const Encoding& encoding);

// `text` written in `encoding`.
Encoded Encode(std::u16string_view text, const Encoding& encoding);

}  // namespace mirelune::cli
