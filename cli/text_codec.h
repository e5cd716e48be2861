#pragma once
// Bytes to text and back in a chosen Encoding: UTF-8 by the converter's own codec,
// every other encoding through iconv.

#include <cstddef>
#include <string>
#include <string_view>

#include "cli/encoding.h"

namespace mirelune::cli {

// A decoded text, or where and why the bytes are not in the encoding.
struct TextDecoding {
  std::u16string text;     // the whole text; empty when there is a problem
  std::string problem;     // a phrase such as "a truncated sequence"; empty when decoded
  std::size_t offset = 0;  // 0-based byte offset of the first bad byte

  bool ok() const { return problem.empty(); }
};

// An encoded text, or the first character the encoding cannot write.
struct TextEncoding {
  std::string bytes;  // the whole text; empty when it cannot be written
  bool ok = true;
  char32_t character = 0;  // the character that cannot be written
  std::size_t line = 0;    // 1-based line of the text that holds it
};

// `bytes` read in `encoding`.
TextDecoding Decode(std::string_view bytes, const Encoding& encoding);

// `text` written in `encoding`.
TextEncoding Encode(std::u16string_view text, const Encoding& encoding);

}  // namespace mirelune::cli
