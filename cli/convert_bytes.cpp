#include "cli/convert_bytes.h"

#include <cstdint>
#include <cstdio>
#include <utility>

#include "cli/forward_utf8.h"
#include "cli/iconv_codec.h"
#include "cli/late_line_warnings.h"
#include "cli/text_codec.h"
#include "cli/text_form.h"
#include "cli/utf8.h"
#include "convert/late_lines.h"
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
                                          ConvertOptions options, bool warn, const LyricFiles& files) {
  Converted converted;
  // The window's input rule: a header that asks for \_q checks the \_q option, and with
  // it the speed becomes 0.
  const auto applyInputRule = [&options, &converted](bool headerAsksForQTag) {
    if (!headerAsksForQTag) return;
    options.QTag = true;
    options.MasSpeed = 0;
    converted.notes.emplace_back(
        "note: the lyrics header asks for \\_q, so the text is converted with --q-tag and speed 0, as the window does");
  };
  const auto invalid = [&](const BadBytes& bad) {
    return Unexpected{Failure{kBadUsage, InvalidInputMessage(input, inputName, encoding, bad)}};
  };

  std::vector<std::string> lyricFileWarnings;
  LateLineReport lateLines{{}, 0};
  bool headerFailureLine = false;
  const bool lyricFiles = files.from || files.to;
  try {
    if (encoding.iconvName.empty() && !options.OmakeMode && !options.ReverseMode && !lyricFiles) {
      std::string_view bytes = input;
      TextForm form;
      form.byteOrderMark = bytes.starts_with(kUtf8ByteOrderMark);
      if (form.byteOrderMark) bytes.remove_prefix(kUtf8ByteOrderMark.size());
      form.lineBreak = FirstLineBreak(bytes);
      applyInputRule(Utf8HeaderAsksForQTag(bytes));
      Expected<ForwardOutput, BadBytes> forward = ConvertUtf8Forward(bytes, form, options, warn ? &lateLines : nullptr);
      if (!forward) {
        const BadBytes bad = forward.error();
        return invalid({bad.problem, bad.offset + (form.byteOrderMark ? kUtf8ByteOrderMark.size() : 0)});
      }
      std::string().swap(input);
      converted.output = std::move(forward->bytes);
      headerFailureLine = forward->headerFailureLine;
    } else {
      Expected<FormedText, BadBytes> decoded = DecodeToConversionForm(input, encoding);
      if (!decoded) return invalid(decoded.error());
      std::string().swap(input);
      applyInputRule(LyricsHeaderAsksForQTag(decoded->body));
      std::u16string result;
      if (lyricFiles) {
        Expected<LyricConversion, std::string> lyrics = ConvertLyricFiles(decoded->body, options, files, warn);
        if (!lyrics) return Unexpected{Failure{kBadUsage, std::string(inputName) + ": " + lyrics.error()}};
        result = std::move(lyrics->text);
        lyricFileWarnings = std::move(lyrics->warnings);
      } else if (warn && !options.OmakeMode && !options.ReverseMode) {
        // The conversion's lines are the file's: only line breaks and the byte-order mark
        // were set aside, so the late lines come from the conversion's own notes.
        result = RunForwardConversion(decoded->body, options, lateLines);
      } else {
        result = RunConversionOnOwnText(std::move(decoded->body), options);
      }
      headerFailureLine = options.QTag && LyricsHeaderLacksMarker(result);
      Encoded encoded = EncodeFromConversionForm(std::move(result), decoded->form, encoding);
      if (!encoded) {
        return Unexpected{Failure{kFailed, "the result cannot be written in " + encoding.label + ": it holds " +
                                               CodePointName(encoded.error().character) + " on line " +
                                               std::to_string(encoded.error().line)}};
      }
      converted.output = std::move(*encoded);
    }
  } catch (const ConversionTooLarge&) {
    return Unexpected{Failure{kFailed, "the conversion cannot complete: its result would be too large"}};
  }
  if (headerFailureLine) {
    converted.notes.emplace_back(
        "note: the lyrics header holds no %ILYX to put \\_q before; the result ends with the failure comment line");
  }
  converted.warnings = lyricFiles ? std::move(lyricFileWarnings) : LateLineWarnings(lateLines);
  return converted;
}

}  // namespace mirelune::cli
