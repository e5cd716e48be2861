#include "convert/run_conversion.h"

#include <utility>

#include "convert/conversion.h"

namespace mirelune {

std::u16string RunConversion(std::u16string_view text, const ConvertOptions& options) {
  Conversion conversion(options, ResultLimit(text.size()));

  // The converters need a text that ends with a line break; copy only to add one.
  std::u16string withBreak;
  if (!text.ends_with(u"\r\n")) {
    withBreak.reserve(text.size() + 2);
    withBreak.append(text).append(u"\r\n");
    text = withBreak;
  }

  std::u16string result;
  if (options.OmakeMode) {
    std::u16string input(text);
    input += u"\r\n\r\n";
    result = conversion.Omake(input);
  } else if (options.ReverseMode) {
    result = conversion.Seikei(conversion.Reverse(text));
  } else if (options.CTT) {
    result = conversion.Convert(conversion.ChengeTTag(text));
  } else {
    result = conversion.Convert(text);
  }
  return conversion.AddQTag(std::move(result));
}

}  // namespace mirelune
