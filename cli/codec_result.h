#pragma once
// What decoding and encoding give back in every encoding: the text or its bytes, or the
// one place where that could not be done.

#include <cstddef>
#include <string>
#include <string_view>

#include "timing/expected.h"

namespace mirelune::cli {

// Why bytes are not in their encoding.
enum class DecodeProblem {
  StrayContinuation,  // UTF-8: a continuation byte with no lead byte before it
  InvalidByte,        // UTF-8: a byte that never appears in it (F8 to FF)
  Truncated,          // a character cut off by the end of the bytes (or, in UTF-8, by another byte)
  Overlong,           // UTF-8: a value written with more bytes than it needs
  Surrogate,          // UTF-8: an encoded UTF-16 surrogate (U+D800 to U+DFFF)
  AboveUnicode,       // UTF-8: a value above U+10FFFF
  NoCharacter,        // bytes that are no character of the encoding
};

// The first bytes of an input that are not in its encoding.
struct BadBytes {
  DecodeProblem problem;
  std::size_t offset;  // 0-based byte offset of the first byte of the bad sequence
};

// The first character of a text that an encoding has no bytes for.
struct Unwritable {
  char32_t character;
  std::size_t line;  // 1-based line of the text that holds it
};

using Decoded = Expected<std::u16string, BadBytes>;
using Encoded = Expected<std::string, Unwritable>;

// A short phrase naming the problem for an error message, such as "an overlong form".
std::string_view DescribeDecodeProblem(DecodeProblem problem);

}  // namespace mirelune::cli
