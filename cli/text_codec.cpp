#include "cli/text_codec.h"

#include "cli/iconv_codec.h"
#include "cli/utf8.h"

namespace mirelune::cli {

Decoded Decode(std::string_view bytes, const Encoding& encoding) {
  if (encoding.iconvName.empty()) return DecodeUtf8(bytes);
  return DecodeWithIconv(bytes, encoding.iconvName);
}

Encoded Encode(std::u16string_view text, const Encoding& encoding) {
  if (encoding.iconvName.empty()) return EncodeUtf8(text);
  return EncodeWithIconv(text, encoding.iconvName);
}

}  // namespace mirelune::cli
