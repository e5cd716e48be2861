/*
 * Reads input bytes into the conversion's text form for front ends that read files, and words the
 * notes and failures about how they were read. DecodeInput picks an encoding with ChooseEncoding
 * and decodes. On bad bytes it asks EncodingAfterBadBytes for a guessed encoding and tries once
 * more; a second failure is reported without suggestions. After decoding, the file name or the
 * kind of time tags at line starts decides which LRC note is added. One template scans for line
 * tags in both bytes and UTF-16 code units.
 */
#include "cli/decode_input.h"

#include <utility>

#include "cli/encoding_guess.h"
#include "cli/text_codec.h"
#include "timing/code_units.h"
#include "timing/time_tag.h"

namespace mirelune::cli {
namespace {

// "A", "A or B", "A, B or C".
std::string Listed(const std::vector<std::string>& names) {
  std::string listed;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // For {"A","B","C"}, i=1 adds ", " and i=2, the last, adds " or "; a single name gets no
    // separator and an empty list gives "".
    if (i > 0) listed += i + 1 == names.size() ? " or " : ", ";
    listed += names[i];
  }
  return listed;
}

Failure InvalidInput(std::string_view inputName, const Encoding& encoding, const BadBytes& bad,
                     const std::vector<std::string>& decoding) {
  std::string message = std::string(inputName) + ": invalid " + encoding.label + " at byte offset " +
                        std::to_string(bad.offset) + " (" + std::string(DescribeDecodeProblem(bad.problem)) + ")";
  if (!decoding.empty()) message += " (try --encoding " + Listed(decoding) + ")";
  // Input that cannot be decoded exits with the bad-usage status, 2.
  return {kBadUsage, std::move(message)};
}

// What kind of time tag opens a line.
enum class LineTag { None, Own, Lrc };

// The time tag at `start`: «[», minutes, «:», two digits of seconds, then «:» for the
// converter's own hundredths or «.» for an LRC fraction, digits and «]».
template <typename Char>
LineTag LineTagAt(std::basic_string_view<Char> text, std::size_t start) {
  std::size_t i = start;
  // `digits` advances the shared index past a run of ASCII digits and returns how many it passed.
  const auto digits = [&] {
    const std::size_t from = i;
    while (i < text.size() && IsAsciiDigit(text[i])) ++i;
    return i - from;
  };
  if (i >= text.size() || text[i] != Char('[')) return LineTag::None;
  ++i;
  if (digits() == 0 || i >= text.size() || text[i] != Char(':')) return LineTag::None;
  ++i;
  // "[01:23.45]" passes minutes "01", seconds "23" and separator '.', then fraction "45" and ']',
  // giving Lrc; "[01:23:45]" gives Own; "[1:2.3]" gives None, since seconds need exactly two
  // digits.
  if (digits() != 2 || i >= text.size()) return LineTag::None;
  const Char separator = text[i++];
  if (separator != Char(':') && separator != Char('.')) return LineTag::None;
  if (digits() == 0 || i >= text.size() || text[i] != Char(']')) return LineTag::None;
  return separator == Char(':') ? LineTag::Own : LineTag::Lrc;
}

template <typename Char>
bool OnlyLrcTimeTags(std::basic_string_view<Char> text) {
  bool lrc = false;
  for (std::size_t start = 0; start < text.size();) {
    switch (LineTagAt(text, start)) {
      // One line opening with the converter's own tag decides the result no matter how many LRC
      // tags there are; text with no tagged line, including empty text, gives false.
      case LineTag::Own: return false;
      case LineTag::Lrc: lrc = true; break;
      case LineTag::None: break;
    }
    while (start < text.size() && text[start] != Char('\n') && text[start] != Char('\r')) ++start;
    if (start < text.size()) start = LineBreakEnd(text, start);
  }
  return lrc;
}

}  // namespace

Expected<Encoding, Failure> EncodingAfterBadBytes(std::string_view bytes, std::string_view inputName,
                                                  const Encoding& encoding, const BadBytes& bad) {
  // Only text read as UTF-8 is looked at again: bytes that fail in an encoding the user
  // named, or that a mark gave, are no text of another.
  if (!encoding.iconvName.empty()) return Unexpected{InvalidInput(inputName, encoding, bad, {})};
  EncodingGuess guess = GuessEncoding(bytes);
  // A guess replaces the encoding only when UTF-8 was the default; otherwise the guess is only
  // added to the encodings suggested in the failure.
  if (guess.encoding && encoding.origin == EncodingOrigin::Default) return std::move(*guess.encoding);
  if (guess.encoding) guess.decoding.push_back(guess.encoding->label);
  return Unexpected{InvalidInput(inputName, encoding, bad, guess.decoding)};
}

Expected<DecodedInput, Failure> DecodeInput(std::string_view bytes, const std::optional<std::string>& encodingName,
                                            std::string_view fileName) {
  // With no file name the messages name the input as "the input".
  const std::string inputName = fileName.empty() ? std::string("the input") : std::string(fileName);
  Expected<Encoding, std::string> chosen = ChooseEncoding(encodingName, bytes);
  if (!chosen) return Unexpected{Failure{kBadUsage, inputName + ": " + chosen.error()}};
  DecodedInput input;
  input.encoding = std::move(*chosen);
  Expected<FormedText, BadBytes> decoded = DecodeToConversionForm(bytes, input.encoding);
  if (!decoded) {
    Expected<Encoding, Failure> guessed = EncodingAfterBadBytes(bytes, inputName, input.encoding, decoded.error());
    if (!guessed) return Unexpected{std::move(guessed.error())};
    input.encoding = std::move(*guessed);
    // The guessed encoding is tried only once; its failure carries no suggestions, so guessing
    // cannot repeat.
    decoded = DecodeToConversionForm(bytes, input.encoding);
    if (!decoded) return Unexpected{InvalidInput(inputName, input.encoding, decoded.error(), {})};
  }
  input.text = std::move(*decoded);
  if (input.encoding.origin == EncodingOrigin::Guessed) input.notes.push_back(EncodingNote(input.encoding, inputName));
  // A name ending in .lrc takes precedence, and the tag check runs only for other names, so at
  // most one LRC note is added.
  input.lrc = NamedAsLrc(fileName);
  if (input.lrc) {
    input.notes.push_back(LrcByNameNote(inputName));
  } else if (HasOnlyLrcTimeTags(input.text.body)) {
    input.notes.push_back(LrcTagsNote(inputName));
  }
  return input;
}

std::string EncodingNote(const Encoding& encoding, std::string_view inputName) {
  return "note: " + std::string(inputName) + " is not UTF-8; it is read and written as " + encoding.label +
         ", which its bytes show (--encoding NAME chooses another)";
}

bool NamedAsLrc(std::string_view fileName) {
  constexpr std::string_view kExtension = ".lrc";
  // Something must come before the extension: ".lrc" alone is false, "SONG.LRC" is true.
  return fileName.size() > kExtension.size() &&
         EqualsIgnoringAsciiCase(fileName.substr(fileName.size() - kExtension.size()), kExtension);
}

std::string LrcByNameNote(std::string_view inputName) {
  return "note: " + std::string(inputName) + " is read as LRC, as its name ends in .lrc (as with --from lrc)";
}

bool HasOnlyLrcTimeTags(std::string_view text) { return OnlyLrcTimeTags(text); }
bool HasOnlyLrcTimeTags(std::u16string_view text) { return OnlyLrcTimeTags(text); }

std::string LrcTagsNote(std::string_view inputName) {
  return "note: " + std::string(inputName) +
         " has LRC time tags ([mm:ss.xx]) and none of the converter's own ([mm:ss:cc]); add --from lrc to read it "
         "as an LRC file";
}

bool HasScriptLine(std::u16string_view text) {
  for (std::size_t start = 0; start < text.size();) {
    if (CheckTTag(text, start)) return true;
    // Lines are split only at CRLF, the conversion form's break; the last line is checked before
    // the search fails, and a trailing CRLF ends the loop with nothing left to check.
    const std::size_t end = text.find(u"\r\n", start);
    if (end == std::u16string_view::npos) break;
    start = end + 2;
  }
  return false;
}

std::string NothingToWriteWarning(std::string_view format) {
  return "warning: the input has no script line (one that opens with a time tag [mm:ss:cc]), so the " +
         std::string(format) + " file holds no lyrics";
}

}  // namespace mirelune::cli
