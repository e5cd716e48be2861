#include "convert/run_conversion.h"

#include "convert/conversion.h"

namespace mirelune {

std::u16string RunConversion(std::u16string_view text, const ConvertOptions& options) {
  Conversion conversion(options, ResultLimit(text.size()));

  std::u16string input(text);
  if (!input.ends_with(u"\r\n")) input += u"\r\n";

  std::u16string result;
  if (options.OmakeMode) {
    input += u"\r\n\r\n";
    result = conversion.Omake(input);
  } else if (options.ReverseMode) {
    result = conversion.Seikei(conversion.Reverse(input));
  } else {
    if (options.CTT) input = conversion.ChengeTTag(input);
    result = conversion.Convert(input);
  }
  return conversion.AddQTag(result);
}

}  // namespace mirelune
