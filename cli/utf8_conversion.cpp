/*
 * Decodes the UTF-8 input strictly, converts the UTF-16 text keeping its form, and encodes the
 * result as UTF-8; a decoding failure or an oversized result is reported in the status instead.
 */
#include "cli/utf8_conversion.h"

#include <utility>

#include "cli/form_conversion.h"

namespace mirelune::cli {

Utf8Conversion ConvertUtf8(std::string_view input, const ConvertOptions& options) {
  Utf8Conversion conversion;
  Utf8Decoding decoded = DecodeUtf8(input);
  if (!decoded.ok()) {
    conversion.status = Utf8ConversionStatus::InvalidUtf8;
    conversion.problem = decoded.problem;
    conversion.offset = decoded.offset;
    return conversion;
  }
  const std::optional<std::u16string> result = ConvertKeepingForm(std::move(decoded.text), options);
  // An empty result means the conversion passed its size bound; output then stays empty.
  if (!result) {
    conversion.status = Utf8ConversionStatus::TooLarge;
    return conversion;
  }
  conversion.output = EncodeUtf8(*result);
  return conversion;
}

}  // namespace mirelune::cli
