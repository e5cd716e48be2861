#pragma once
// Decoding and encoding through the C library's iconv, for every encoding but UTF-8,
// which has its own strict codec. Texts are UTF-16 code units on this side.

#include <cstddef>
#include <string>
#include <string_view>

namespace mirelune::cli {

// Why bytes could not be decoded.
enum class IconvProblem {
  None,
  InvalidSequence,  // bytes that are no character of the encoding
  Truncated,        // the bytes end in the middle of a character
};

// A decoded text, or the first place where the bytes are not in the encoding.
struct IconvDecoding {
  std::u16string text;  // the whole text; empty when there is a problem
  IconvProblem problem = IconvProblem::None;
  std::size_t offset = 0;  // 0-based byte offset of the first byte that could not be decoded

  bool ok() const { return problem == IconvProblem::None; }
};

// An encoded text, or the first character the encoding has no bytes for.
struct IconvEncoding {
  std::string bytes;  // the whole text; empty when it cannot be written
  bool ok = true;
  std::size_t position = 0;  // 0-based code-unit index of the character that cannot be written
};

// Whether iconv converts between `encoding` and UTF-16 in both directions.
bool IconvKnows(const std::string& encoding);

// `bytes` in `encoding` as UTF-16 code units, or the kind and byte offset of the first bad sequence.
IconvDecoding DecodeWithIconv(std::string_view bytes, const std::string& encoding);

// `text` in `encoding`, or the position of the first character it cannot write. Nothing is
// replaced or left out: a character without bytes in the encoding is always reported.
IconvEncoding EncodeWithIconv(std::u16string_view text, const std::string& encoding);

}  // namespace mirelune::cli
