#include "cli/convert_bytes.h"

#include <cstdint>
#include <cstdio>
#include <utility>

#include "cli/late_line_warnings.h"
#include "cli/text_codec.h"
#include "cli/text_form.h"
#include "convert/late_lines.h"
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

struct ConvertedText {
  std::u16string text;
  std::vector<std::string> warnings;
};

// `text` converted as `options` and `files` ask, in the byte-order mark and line breaks it
// came in, and with `warn` the warnings about it; or why an LRC input cannot be read.
// `text` is taken by value so that its memory is given back before the result grows.
Expected<ConvertedText, std::string> ConvertKeepingForm(std::u16string text, const ConvertOptions& options, bool warn,
                                                        const LyricFiles& files) {
  const FormedText formed = ToConversionForm(text);
  text = std::u16string();
  if (files.from || files.to) {
    Expected<LyricConversion, std::string> lyrics = ConvertLyricFiles(formed.body, options, files, warn);
    if (!lyrics) return Unexpected{std::move(lyrics).error()};
    return ConvertedText{FromConversionForm(lyrics->text, formed.form), std::move(lyrics->warnings)};
  }
  ConvertedText converted{FromConversionForm(RunConversion(formed.body, options), formed.form), {}};
  // The conversion's lines are the file's: only line breaks and the byte-order mark were set aside.
  if (warn) converted.warnings = LateLineWarnings(FindLateLines(formed.body, options));
  return converted;
}

}  // namespace

Expected<Converted, Failure> ConvertBytes(std::string_view input, std::string_view inputName, const Encoding& encoding,
                                          const ConvertOptions& options, bool warn, const LyricFiles& files) {
  Decoded decoded = Decode(input, encoding);
  if (!decoded) {
    return Unexpected{Failure{kBadUsage, std::string(inputName) + ": invalid " + encoding.label + " at byte offset " +
                                             std::to_string(decoded.error().offset) + " (" +
                                             std::string(DescribeDecodeProblem(decoded.error().problem)) + ")"}};
  }
  ConvertedText result;
  try {
    Expected<ConvertedText, std::string> converted = ConvertKeepingForm(std::move(*decoded), options, warn, files);
    if (!converted) return Unexpected{Failure{kBadUsage, std::string(inputName) + ": " + converted.error()}};
    result = std::move(*converted);
  } catch (const ConversionTooLarge&) {
    return Unexpected{Failure{kFailed, "the conversion cannot complete: its result would be too large"}};
  }
  Encoded encoded = Encode(result.text, encoding);
  if (!encoded) {
    return Unexpected{Failure{kFailed, "the result cannot be written in " + encoding.label + ": it holds " +
                                           CodePointName(encoded.error().character) + " on line " +
                                           std::to_string(encoded.error().line)}};
  }
  return Converted{std::move(*encoded), std::move(result.warnings)};
}

}  // namespace mirelune::cli
