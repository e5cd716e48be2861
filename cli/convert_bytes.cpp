#include "cli/convert_bytes.h"

#include <cstdint>
#include <cstdio>
#include <utility>

#include "cli/text_codec.h"
#include "cli/text_form.h"
#include "convert/result_limit.h"
#include "convert/run_conversion.h"

namespace mirelune::cli {
namespace {

// "U+00E9", the way Unicode names a character without showing it.
std::string CodePointName(char32_t character) {
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<std::uint32_t>(character));
  return name;
}

// `text` converted with `options`, in the byte-order mark and line breaks it came in.
// `text` is taken by value so that its memory is given back before the result grows.
std::u16string ConvertKeepingForm(std::u16string text, const ConvertOptions& options) {
  const FormedText formed = ToConversionForm(text);
  text = std::u16string();
  return FromConversionForm(RunConversion(formed.body, options), formed.form);
}

}  // namespace

Expected<std::string, Failure> ConvertBytes(std::string_view input, std::string_view inputName,
                                            const Encoding& encoding, const ConvertOptions& options) {
  Decoded decoded = Decode(input, encoding);
  if (!decoded) {
    return Unexpected{Failure{kBadUsage, std::string(inputName) + ": invalid " + encoding.label + " at byte offset " +
                                             std::to_string(decoded.error().offset) + " (" +
                                             std::string(DescribeDecodeProblem(decoded.error().problem)) + ")"}};
  }
  std::u16string result;
  try {
    result = ConvertKeepingForm(std::move(*decoded), options);
  } catch (const ConversionTooLarge&) {
    return Unexpected{Failure{kFailed, "the conversion cannot complete: its result would be too large"}};
  }
  Encoded encoded = Encode(result, encoding);
  if (!encoded) {
    return Unexpected{Failure{kFailed, "the result cannot be written in " + encoding.label + ": it holds " +
                                           CodePointName(encoded.error().character) + " on line " +
                                           std::to_string(encoded.error().line)}};
  }
  return std::move(*encoded);
}

}  // namespace mirelune::cli
