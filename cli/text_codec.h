#pragma once
// Bytes to text and back in a chosen Encoding: UTF-8 by the converter's own codec,
// every other encoding through iconv.

#include <string>
#include <string_view>

#include "cli/codec_result.h"
#include "cli/encoding.h"
#include "service/text_form.h"
#include "timing/expected.h"

namespace mirelune::cli {

// `bytes` read in `encoding`.
Decoded Decode(std::string_view bytes, const Encoding& encoding);

// `text` written in `encoding`.
Encoded Encode(std::u16string_view text, const Encoding& encoding);

// `bytes` read in `encoding` and put into the conversion's form (ToConversionForm).
Expected<FormedText, BadBytes> DecodeToConversionForm(std::string_view bytes, const Encoding& encoding);

// A conversion's `result` put back into `form` (FromConversionForm) and written in
// `encoding`. `result` is taken by value so that its memory can go before the bytes grow.
Encoded EncodeFromConversionForm(std::u16string result, TextForm form, const Encoding& encoding);

// Why `encoding` cannot write a result: "the result cannot be written in ISO-8859-1: it
// holds U+30A8 on line 3".
std::string UnwritableMessage(const Encoding& encoding, const Unwritable& unwritable);

}  // namespace mirelune::cli
