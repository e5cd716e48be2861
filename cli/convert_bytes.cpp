#include "cli/convert_bytes.h"

#include <cstdint>
#include <cstdio>
#include <utility>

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

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// A forward conversion of UTF-8 goes in pieces of about this many bytes, each decoded and
// converted while it is in the cache; the whole decoded text is never held.
constexpr std::size_t kPieceBytes = std::size_t{64} << 10;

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

constexpr bool IsLineBreakByte(char c) { return c == '\r' || c == '\n'; }

// The end of the line break at `i`: a CR LF, or a CR or LF alone.
std::size_t BreakEnd(std::string_view bytes, std::size_t i) {
  return bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n' ? i + 2 : i + 1;
}

// Where the piece that starts at `from` ends: right after the first empty line found
// from `from` + kPieceBytes on, or at the end of the bytes. Line breaks are ASCII bytes,
// so no character is cut.
std::size_t PieceEnd(std::string_view bytes, std::size_t from) {
  std::size_t i = from + kPieceBytes;
  while (i < bytes.size()) {
    i = bytes.find_first_of("\r\n", i);
    if (i == std::string_view::npos) break;
    const std::size_t next = BreakEnd(bytes, i);
    if (next < bytes.size() && IsLineBreakByte(bytes[next])) return BreakEnd(bytes, next);
    i = next;
  }
  return bytes.size();
}

// The window's input rule on UTF-8 bytes: the first line that begins with the header key,
// read alone.
bool Utf8HeaderAsksForQTag(std::string_view bytes) {
  const std::string key(kHeaderKey.begin(), kHeaderKey.end());  // ASCII
  for (std::size_t at = bytes.find(key); at != std::string_view::npos; at = bytes.find(key, at + 1)) {
    if (at != 0 && !IsLineBreakByte(bytes[at - 1])) continue;
    const std::size_t lineBreak = bytes.find_first_of("\r\n", at);
    const std::size_t end = lineBreak == std::string_view::npos ? bytes.size() : BreakEnd(bytes, lineBreak);
    const Decoded line = DecodeUtf8ToCrLf(bytes.substr(at, end - at));
    return line.has_value() && LyricsHeaderAsksForQTag(*line);
  }
  return false;
}

// The first bad sequence in `bytes` from `from` on, read piece by piece; none when the rest is UTF-8.
Expected<std::size_t, BadBytes> CheckUtf8From(std::string_view bytes, std::size_t from) {
  while (from < bytes.size()) {
    const std::size_t end = PieceEnd(bytes, from);
    const Decoded piece = DecodeUtf8ToCrLf(bytes.substr(from, end - from));
    if (!piece) return Unexpected{BadBytes{piece.error().problem, piece.error().offset + from}};
    from = end;
  }
  return from;
}

// The forward conversion of UTF-8 `bytes` (after any byte-order mark), piece by piece,
// and with `lateLines` the late lines of each piece, numbered in the whole text. Bad bytes
// anywhere are reported before a result too large, as when the whole text is decoded first.
Expected<std::u16string, BadBytes> ConvertUtf8Forward(std::string_view bytes, const ConvertOptions& options,
                                                      LateLineReport* lateLines) {
  // Each byte gives at most one code unit and a line break at most two, so the text has at
  // most twice as many units as bytes; a forward result is about as long as its input.
  ForwardInPieces conversion(options, 2 * bytes.size(), bytes.size() + bytes.size() / 8 + 2, lateLines);
  std::size_t from = 0;
  try {
    for (;;) {
      const std::size_t end = PieceEnd(bytes, from);
      const Decoded piece = DecodeUtf8ToCrLf(bytes.substr(from, end - from));
      if (!piece) return Unexpected{BadBytes{piece.error().problem, piece.error().offset + from}};
      if (end == bytes.size()) return std::move(conversion).Finish(*piece);
      conversion.Add(*piece);
      from = end;
    }
  } catch (const ConversionTooLarge&) {
    const Expected<std::size_t, BadBytes> rest = CheckUtf8From(bytes, from);
    if (!rest) return Unexpected{rest.error()};
    throw;
  }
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

  TextForm form;
  std::u16string result;
  LateLineReport lateLines{{}, 0};
  std::vector<std::string> lyricFileWarnings;
  const bool lyricFiles = files.from || files.to;
  try {
    if (encoding.iconvName.empty() && !options.OmakeMode && !options.ReverseMode && !lyricFiles) {
      std::string_view bytes = input;
      form.byteOrderMark = bytes.starts_with(kUtf8ByteOrderMark);
      if (form.byteOrderMark) bytes.remove_prefix(kUtf8ByteOrderMark.size());
      form.lineBreak = FirstLineBreak(bytes);
      applyInputRule(Utf8HeaderAsksForQTag(bytes));
      Expected<std::u16string, BadBytes> forward = ConvertUtf8Forward(bytes, options, warn ? &lateLines : nullptr);
      if (!forward) {
        const BadBytes bad = forward.error();
        return invalid({bad.problem, bad.offset + (form.byteOrderMark ? kUtf8ByteOrderMark.size() : 0)});
      }
      result = std::move(*forward);
      std::string().swap(input);
    } else {
      Expected<FormedText, BadBytes> decoded = DecodeToConversionForm(input, encoding);
      if (!decoded) return invalid(decoded.error());
      std::string().swap(input);
      form = decoded->form;
      applyInputRule(LyricsHeaderAsksForQTag(decoded->body));
      if (lyricFiles) {
        Expected<LyricConversion, std::string> lyrics = ConvertLyricFiles(decoded->body, options, files, warn);
        if (!lyrics) return Unexpected{Failure{kBadUsage, std::string(inputName) + ": " + lyrics.error()}};
        result = std::move(lyrics->text);
        lyricFileWarnings = std::move(lyrics->warnings);
      } else if (warn && !options.OmakeMode && !options.ReverseMode) {
        // The conversion's lines are the file's: only line breaks and the byte-order mark were
        // set aside. One piece: the late lines come from the conversion's own notes.
        const std::size_t size = decoded->body.size();
        result = ForwardInPieces(options, size, size, &lateLines).Finish(decoded->body);
      } else {
        result = RunConversionOnOwnText(std::move(decoded->body), options);
      }
    }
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
  converted.output = std::move(*encoded);
  converted.warnings = lyricFiles ? std::move(lyricFileWarnings) : LateLineWarnings(lateLines);
  return converted;
}

}  // namespace mirelune::cli
