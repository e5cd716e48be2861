#include "cli/text_codec.h"

#include <algorithm>
#include <utility>

#include "cli/iconv_codec.h"
#include "cli/utf8.h"
#include "timing/code_units.h"

namespace mirelune::cli {
namespace {

// The character that starts at `position`, a surrogate pair joined.
char32_t CharacterAt(std::u16string_view text, std::size_t position) {
  return PairStartsAt(text, position) ? CodePointOfPair(text[position], text[position + 1]) : text[position];
}

std::string_view DescribeIconvProblem(IconvProblem problem) {
  return problem == IconvProblem::Truncated ? "a truncated sequence" : "a sequence that is no character of it";
}

}  // namespace

TextDecoding Decode(std::string_view bytes, const Encoding& encoding) {
  if (encoding.iconvName.empty()) {
    Utf8Decoding utf8 = DecodeUtf8(bytes);
    if (!utf8.ok()) return {std::u16string(), std::string(DescribeUtf8Problem(utf8.problem)), utf8.offset};
    return {std::move(utf8.text), std::string(), 0};
  }
  IconvDecoding decoded = DecodeWithIconv(bytes, encoding.iconvName);
  if (!decoded.ok()) return {std::u16string(), std::string(DescribeIconvProblem(decoded.problem)), decoded.offset};
  return {std::move(decoded.text), std::string(), 0};
}

TextEncoding Encode(std::u16string_view text, const Encoding& encoding) {
  if (encoding.iconvName.empty()) return {EncodeUtf8(text), true, 0, 0};
  IconvEncoding encoded = EncodeWithIconv(text, encoding.iconvName);
  if (encoded.ok) return {std::move(encoded.bytes), true, 0, 0};
  const auto before = text.substr(0, encoded.position);
  const auto line = static_cast<std::size_t>(std::count(before.begin(), before.end(), u'\n')) + 1;
  return {std::string(), false, CharacterAt(text, encoded.position), line};
}

}  // namespace mirelune::cli
