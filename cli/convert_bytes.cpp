#include "cli/convert_bytes.h"

#include <cstdint>
#include <cstdio>
#include <utility>

#include "cli/iconv_codec.h"
#include "cli/text_codec.h"
#include "cli/text_form.h"
#include "convert/lyrics_header.h"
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

// The message for bytes that are not in `encoding`. Lyric scripts are most often kept
// in Shift_JIS, so input that is not UTF-8 but reads as Shift_JIS says how to read it.
std::string InvalidInputMessage(std::string_view input, std::string_view inputName, const Encoding& encoding,
                                const BadBytes& bad) {
  std::string message = std::string(inputName) + ": invalid " + encoding.label + " at byte offset " +
                        std::to_string(bad.offset) + " (" + std::string(DescribeDecodeProblem(bad.problem)) + ")";
  if (encoding.iconvName.empty() && DecodeWithIconv(input, std::string(kShiftJisIconvName)).has_value()) {
    message += " (try --encoding Shift_JIS)";
  }
  return message;
}

}  // namespace

Expected<Converted, Failure> ConvertBytes(std::string input, std::string_view inputName, const Encoding& encoding,
                                          ConvertOptions options) {
  Expected<FormedText, BadBytes> decoded = DecodeToConversionForm(input, encoding);
  if (!decoded) return Unexpected{Failure{kBadUsage, InvalidInputMessage(input, inputName, encoding, decoded.error())}};
  std::string().swap(input);
  const TextForm form = decoded->form;

  Converted converted;
  // The window's input rule: a header that asks for \_q checks the \_q option, and with
  // it the speed becomes 0.
  if (LyricsHeaderAsksForQTag(decoded->body)) {
    options.QTag = true;
    options.MasSpeed = 0;
    converted.notes.emplace_back(
        "note: the lyrics header asks for \\_q, so the text is converted with --q-tag and speed 0, as the window does");
  }

  std::u16string result;
  try {
    result = RunConversionOnOwnText(std::move(decoded->body), options);
  } catch (const ConversionTooLarge&) {
    return Unexpected{Failure{kFailed, "the conversion cannot complete: its result would be too large"}};
  }
  if (options.QTag && LyricsHeaderLacksMarker(result)) {
    converted.notes.emplace_back(
        "note: the lyrics header holds no %ILYX to put \\_q before; the result ends with the failure comment line");
  }

  Encoded encoded = EncodeFromConversionForm(std::move(result), form, encoding);
  if (!encoded) {
    return Unexpected{Failure{kFailed, "the result cannot be written in " + encoding.label + ": it holds " +
                                           CodePointName(encoded.error().character) + " on line " +
                                           std::to_string(encoded.error().line)}};
  }
  converted.bytes = std::move(*encoded);
  return converted;
}

}  // namespace mirelune::cli
