#include "cli/utf8_conversion.h"

#include "cli/text_form.h"
#include "convert/result_limit.h"
#include "convert/run_conversion.h"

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
  const FormedText formed = ToConversionForm(decoded.text);
  decoded.text = std::u16string();  // free the decoded copy before the result grows

  std::u16string result;
  try {
    result = RunConversion(formed.body, options);
  } catch (const ConversionTooLarge&) {
    conversion.status = Utf8ConversionStatus::TooLarge;
    return conversion;
  }
  conversion.output = EncodeUtf8(FromConversionForm(result, formed.form));
  return conversion;
}

}  // namespace mirelune::cli
