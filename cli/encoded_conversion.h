#pragma once
// A conversion from bytes to bytes in one encoding: the text decoded, converted in its
// own outer form, and written back in the same encoding, whole or not at all.

#include <cstddef>
#include <string>
#include <string_view>

#include "cli/encoding.h"
#include "convert/convert_options.h"

namespace mirelune::cli {

enum class EncodedConversionStatus {
  Converted,
  InvalidInput,  // the input is not in the encoding; `problem` and `offset` say how and where
  Unwritable,    // the result holds `character`, on `line`, which the encoding cannot write
  TooLarge,      // the result would pass the conversion's bound on its size
};

struct EncodedConversion {
  EncodedConversionStatus status = EncodedConversionStatus::Converted;
  std::string output;      // the whole result; empty unless converted
  std::string problem;     // for InvalidInput: what is wrong with the bytes
  std::size_t offset = 0;  // for InvalidInput: byte offset in the input of the first bad byte
  char32_t character = 0;  // for Unwritable
  std::size_t line = 0;    // for Unwritable: 1-based line of the result
};

// The `input` read in `encoding`, converted with `options` and written in `encoding`.
EncodedConversion ConvertEncoded(std::string_view input, const Encoding& encoding, const ConvertOptions& options);

}  // namespace mirelune::cli
