/*
 * Switches between the converter's own UTF-8 codec and iconv by the encoding's iconv name, where
 * an empty name means UTF-8. Decoding into the conversion form strips the byte-order mark and sets
 * the line breaks; encoding from it puts them back.
 */
#include "cli/text_codec.h"

#include <cstdint>
#include <utility>

#include "cli/iconv_codec.h"
#include "cli/utf8.h"
#include "timing/decimal.h"

namespace mirelune::cli {

Decoded Decode(std::string_view bytes, const Encoding& encoding) {
  if (encoding.iconvName.empty()) return DecodeUtf8(bytes);
  return DecodeWithIconv(bytes, encoding.iconvName);
}

Encoded Encode(std::u16string_view text, const Encoding& encoding) {
  if (encoding.iconvName.empty()) return EncodeUtf8(text);
  return EncodeWithIconv(text, encoding.iconvName);
}

Expected<FormedText, BadBytes> DecodeToConversionForm(std::string_view bytes, const Encoding& encoding) {
  if (encoding.iconvName.empty()) return DecodeUtf8ToConversionForm(bytes);
  // The iconv path decodes first and forms the text in a second pass. A decoding failure is passed
  // on as it is.
  Decoded decoded = DecodeWithIconv(bytes, encoding.iconvName);
  if (!decoded) return Unexpected{decoded.error()};
  return ToConversionForm(*decoded);
}

Encoded EncodeFromConversionForm(std::u16string result, TextForm form, const Encoding& encoding) {
  if (encoding.iconvName.empty()) return EncodeUtf8FromConversionForm(result, form);
  std::u16string text = FromConversionForm(result, form);
  // Swapping with an empty string frees the buffer, where clear() would keep it, so the result's
  // memory is released before the encoded bytes are allocated.
  std::u16string().swap(result);
  return EncodeWithIconv(text, encoding.iconvName);
}

std::string UnwritableMessage(const Encoding& encoding, const Unwritable& unwritable) {
  // "U+00E9", the way Unicode names a character without showing it.
  std::string message = "the result cannot be written in " + encoding.label + ": it holds U+";
  AppendCodePointHex(message, static_cast<std::uint32_t>(unwritable.character));
  return message + " on line " + std::to_string(unwritable.line);
}

}  // namespace mirelune::cli
