#pragma once
// Telling the encoding of an input from its bytes alone, for input that names none and is
// not UTF-8. A guess is taken only where it is safe: it must decode the whole input, and
// where other encodings decode it as well the bytes must say enough to choose; a text
// that cannot be told is refused rather than written back as mojibake.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/encoding.h"

namespace mirelune::cli {

// What the bytes of an input that is not UTF-8 say of its encoding.
struct EncodingGuess {
  std::optional<Encoding> encoding;   // the one it can be told to be in (EncodingOrigin::Guessed)
  std::vector<std::string> decoding;  // otherwise the encodings that decode it whole, by label
};

// The encoding of `bytes`, which are not UTF-8, among Shift_JIS, EUC-JP, GB18030, Big5
// and Windows-1252.
EncodingGuess GuessEncoding(std::string_view bytes);

// UTF-16 without a byte-order mark, where its NUL bytes give it away: they all stand on
// one side of the code units (the high bytes of ASCII), in at least a quarter of them,
// and the whole input decodes in that byte order.
std::optional<Encoding> Utf16WithoutMark(std::string_view bytes);

}  // namespace mirelune::cli
