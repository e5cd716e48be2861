/*
 * Sets the byte-order mark and line breaks aside, converts the bare body, then puts that form
 * back; ConversionTooLarge becomes an empty result instead of escaping.
 */
#include "cli/form_conversion.h"

#include "cli/text_form.h"
#include "convert/result_limit.h"
#include "convert/run_conversion.h"

namespace mirelune::cli {

std::optional<std::u16string> ConvertKeepingForm(std::u16string text, const ConvertOptions& options) {
  const FormedText formed = ToConversionForm(text);
  text = std::u16string();
  try {
    return FromConversionForm(RunConversion(formed.body, options), formed.form);
  } catch (const ConversionTooLarge&) {
    return std::nullopt;
  }
}

}  // namespace mirelune::cli
