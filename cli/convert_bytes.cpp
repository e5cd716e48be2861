#include "cli/convert_bytes.h"

#include <cstdint>
#include <cstdio>
#include <utility>

#include "cli/conversion_messages.h"
#include "cli/forward_utf8.h"
#include "cli/iconv_codec.h"
#include "cli/text_codec.h"
#include "cli/utf8.h"
#include "convert/result_limit.h"
#include "service/conversion_service.h"
#include "service/text_form.h"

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
                                          ConvertOptions options, bool warn, const LyricFiles& files,
                                          bool allWarnings) {
  const auto invalid = [&](const BadBytes& bad) {
    return Unexpected{Failure{kBadUsage, InvalidInputMessage(input, inputName, encoding, bad)}};
  };
  const Failure tooLarge{kFailed, "the conversion cannot complete: its result would be too large"};

  if (encoding.iconvName.empty() && !options.OmakeMode && !options.ReverseMode && !files.from && !files.to) {
    // The common and largest job, UTF-8 forward, goes from bytes to bytes in pieces on
    // every core; it never holds the whole text decoded.
    std::string_view bytes = input;
    TextForm form;
    form.byteOrderMark = bytes.starts_with(kUtf8ByteOrderMark);
    if (form.byteOrderMark) bytes.remove_prefix(kUtf8ByteOrderMark.size());
    form.lineBreak = FirstLineBreak(bytes);
    std::vector<ConversionNote> notes;
    ApplyInputRule(Utf8HeaderAsksForQTag(bytes), options, notes);
    LateLineReport lateLines{{}, 0};
    Expected<ForwardOutput, BadBytes> forward{ForwardOutput{{}, false}};
    try {
      forward = ConvertUtf8Forward(bytes, form, options, warn ? &lateLines : nullptr);
    } catch (const ConversionTooLarge&) {
      return Unexpected{tooLarge};
    }
    if (!forward) {
      const BadBytes bad = forward.error();
      return invalid({bad.problem, bad.offset + (form.byteOrderMark ? kUtf8ByteOrderMark.size() : 0)});
    }
    if (forward->headerFailureLine) notes.push_back(ConversionNote::HeaderFailureLine);
    Converted converted;
    converted.output = std::move(forward->bytes);
    for (const ConversionNote note : notes) converted.notes.push_back(NoteLine(note));
    converted.warnings = ForwardWarningLines(lateLines, allWarnings);
    return converted;
  }

  Expected<FormedText, BadBytes> decoded = DecodeToConversionForm(input, encoding);
  if (!decoded) return invalid(decoded.error());
  std::string().swap(input);
  Expected<ConversionOutcome, ConversionRefusal> outcome =
      ConvertText({std::move(decoded->body), decoded->form, options, files, true, warn});
  // A result too large is the one refusal.
  if (!outcome) return Unexpected{tooLarge};
  Converted converted;
  for (const ConversionNote note : outcome->notes) converted.notes.push_back(NoteLine(note));
  converted.warnings = WarningLines(*outcome, allWarnings);
  Encoded encoded = EncodeFromConversionForm(std::move(outcome->text), outcome->form, encoding);
  if (!encoded) {
    return Unexpected{Failure{kFailed, "the result cannot be written in " + encoding.label + ": it holds " +
                                           CodePointName(encoded.error().character) + " on line " +
                                           std::to_string(encoded.error().line)}};
  }
  converted.output = std::move(*encoded);
  return converted;
}

}  // namespace mirelune::cli
