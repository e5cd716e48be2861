#pragma once
// UTF-8 as the converter reads and writes it: strict decoding into UTF-16 code units,
// and encoding back.

#include <cstddef>
#include <string>
#include <string_view>

namespace mirelune::cli {

// Why a byte sequence is not UTF-8.
enum class Utf8Problem {
  None,
  StrayContinuation,  // a continuation byte with no lead byte before it
  InvalidByte,        // a byte that never appears in UTF-8 (F8 to FF)
  Truncated,          // a lead byte without all the continuation bytes it announces
  Overlong,           // a value written with more bytes than it needs
  Surrogate,          // an encoded UTF-16 surrogate (U+D800 to U+DFFF)
  AboveUnicode,       // a value above U+10FFFF
};

// A decoded text, or the first place where the bytes are not UTF-8.
struct Utf8Decoding {
  std::u16string text;  // the whole text; empty when there is a problem
  Utf8Problem problem = Utf8Problem::None;
  std::size_t offset = 0;  // 0-based byte offset of the first byte of the bad sequence

  bool ok() const { return problem == Utf8Problem::None; }
};

// `bytes` as UTF-16 code units, or the kind and byte offset of the first ill-formed sequence.
Utf8Decoding DecodeUtf8(std::string_view bytes);

// A short phrase naming the problem for an error message, such as "an overlong form".
std::string_view DescribeUtf8Problem(Utf8Problem problem);

// `text` as UTF-8. A lone surrogate, which no decoded input holds, becomes U+FFFD so
// that whatever the conversion returns is still written as valid UTF-8.
std::string EncodeUtf8(std::u16string_view text);

}  // namespace mirelune::cli
