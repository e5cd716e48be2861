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

// `text` converted as `options` and `files` ask, in the byte-order mark and line breaks
// it came in. `text` is taken by value so that its memory is given back before the result grows.
Expected<std::u16string, std::string> ConvertKeepingForm(std::u16string text, const ConvertOptions& options,
                                                         const LyricFiles& files, std::vector<std::string>& warnings) {
  const FormedText formed = ToConversionForm(text);
  text = std::u16string();
  Expected<std::u16string, std::string> result = ConvertLyricFiles(formed.body, options, files, warnings);
  if (!result) return result;
  return FromConversionForm(*result, formed.form);
}

}  // namespace

Expected<std::string, Failure> ConvertBytes(std::string_view input, std::string_view inputName,
                                            const Encoding& encoding, const ConvertOptions& options) {
  std::vector<std::string> warnings;
  return ConvertBytes(input, inputName, encoding, options, LyricFiles{}, warnings);
}

Expected<std::string, Failure> ConvertBytes(std::string_view input, std::string_view inputName,
                                            const Encoding& encoding, const ConvertOptions& options,
                                            const LyricFiles& files, std::vector<std::string>& warnings) {
  Decoded decoded = Decode(input, encoding);
  if (!decoded) {
    return Unexpected{Failure{kBadUsage, std::string(inputName) + ": invalid " + encoding.label + " at byte offset " +
                                             std::to_string(decoded.error().offset) + " (" +
                                             std::string(DescribeDecodeProblem(decoded.error().problem)) + ")"}};
  }
  std::u16string result;
  try {
    Expected<std::u16string, std::string> converted = ConvertKeepingForm(std::move(*decoded), options, files, warnings);
    if (!converted) return Unexpected{Failure{kBadUsage, std::string(inputName) + ": " + converted.error()}};
    result = std::move(*converted);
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
