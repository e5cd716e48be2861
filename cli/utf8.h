#pragma once
// UTF-8 as the converter reads and writes it: strict decoding into UTF-16 code units,
// and encoding back.

#include <string>
#include <string_view>

#include "cli/codec_result.h"

namespace mirelune::cli {

// `bytes` as UTF-16 code units, or the kind and byte offset of the first ill-formed sequence.
Decoded DecodeUtf8(std::string_view bytes);

// `text` as UTF-8. A lone surrogate, which no decoded input holds, becomes U+FFFD so
// that whatever the conversion returns is still written as valid UTF-8.
std::string EncodeUtf8(std::u16string_view text);

}  // namespace mirelune::cli
