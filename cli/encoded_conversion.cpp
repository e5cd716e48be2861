/*
 * Decodes the input, converts it while keeping its outer form, and encodes the result in the same
 * encoding. The first step that fails sets the status and its details, then returns at once with
 * an empty output.
 */
#include "cli/encoded_conversion.h"

#include <optional>
#include <utility>

#include "cli/form_conversion.h"
#include "cli/text_codec.h"

namespace mirelune::cli {

EncodedConversion ConvertEncoded(std::string_view input, const Encoding& encoding, const ConvertOptions& options) {
  EncodedConversion conversion;
  TextDecoding decoded = Decode(input, encoding);
  if (!decoded.ok()) {
    conversion.status = EncodedConversionStatus::InvalidInput;
    conversion.problem = std::move(decoded.problem);
    conversion.offset = decoded.offset;
    return conversion;
  }
  // An empty result means the conversion would pass its bound on the result's size.
  const std::optional<std::u16string> result = ConvertKeepingForm(std::move(decoded.text), options);
  if (!result) {
    conversion.status = EncodedConversionStatus::TooLarge;
    return conversion;
  }
  TextEncoding encoded = Encode(*result, encoding);
  if (!encoded.ok) {
    conversion.status = EncodedConversionStatus::Unwritable;
    conversion.character = encoded.character;
    conversion.line = encoded.line;
    return conversion;
  }
  conversion.output = std::move(encoded.bytes);
  return conversion;
}

}  // namespace mirelune::cli
