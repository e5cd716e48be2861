/*
 * Runs one conversion from input bytes to output bytes and gathers the notes and warnings to
 * print. ConvertIn takes one of two routes. Forward UTF-8 without lyric files is streamed through
 * ConvertUtf8Forward and never decoded whole. Every other case is decoded to the conversion form,
 * passed to ConvertText and encoded back in the same encoding. On bytes invalid in the encoding,
 * both routes ask EncodingAfterBadBytes for another encoding and rerun ConvertBytes with it.
 * ConvertBytes puts the note about a guessed encoding before the other notes.
 */
#include "cli/convert_bytes.h"

#include <utility>

#include "cli/conversion_messages.h"
#include "cli/decode_input.h"
#include "cli/forward_utf8.h"
#include "cli/late_line_warnings.h"
#include "cli/text_codec.h"
#include "cli/utf8.h"
#include "convert/result_limit.h"
#include "service/conversion_service.h"
#include "service/text_form.h"

namespace mirelune::cli {
namespace {

bool IsForward(const ConvertOptions& options) { return !options.OmakeMode && !options.ReverseMode; }

// The conversion of `input` in `encoding`; where the bytes are not in it, the conversion
// again in the encoding they can be told to be in (EncodingAfterBadBytes).
Expected<Converted, Failure> ConvertIn(std::string input, std::string_view inputName, const Encoding& encoding,
                                       ConvertOptions options, bool warn, const LyricFiles& files, bool allWarnings) {
  // The retry goes through ConvertBytes rather than ConvertIn so that a guessed encoding gets its
  // note in front.
  const auto invalid = [&](const BadBytes& bad) -> Expected<Converted, Failure> {
    Expected<Encoding, Failure> next = EncodingAfterBadBytes(input, inputName, encoding, bad);
    if (!next) return Unexpected{std::move(next.error())};
    return ConvertBytes(std::move(input), inputName, *next, options, warn, files, allWarnings);
  };
  const Failure tooLarge{kFailed, "the conversion cannot complete: its result would be too large"};
  // The converter's own text is read only in forward mode without --from; a lyric file given with
  // --from takes the other route.
  const bool readsOwnText = IsForward(options) && !files.from;

  if (encoding.iconvName.empty() && readsOwnText && !files.to) {
    // The common and largest job, UTF-8 forward, goes from bytes to bytes in pieces on
    // every core; it never holds the whole text decoded.
    std::string_view bytes = input;
    TextForm form;
    form.byteOrderMark = bytes.starts_with(kUtf8ByteOrderMark);
    // The mark is stripped before the conversion looks at the bytes, and `form` records it for the
    // conversion's output.
    if (form.byteOrderMark) bytes.remove_prefix(kUtf8ByteOrderMark.size());
    form.lineBreak = FirstLineBreak(bytes);
    std::vector<ConversionNote> notes;
    // The header check may change `options` and add a note before the conversion reads them.
    ApplyInputRule(Utf8HeaderAsksForQTag(bytes), options, notes);
    LateLineReport lateLines{{}, 0};
    Expected<ForwardOutput, BadBytes> forward{ForwardOutput{{}, false}};
    try {
      // Late lines are collected only with `warn`; a null report turns the search off.
      // ConversionTooLarge is caught here and turned into the same failure as the other route's
      // refusal.
      forward = ConvertUtf8Forward(bytes, form, options, warn ? &lateLines : nullptr);
    } catch (const ConversionTooLarge&) {
      return Unexpected{tooLarge};
    }
    if (!forward) {
      const BadBytes bad = forward.error();
      // The forward conversion counts offsets after the stripped mark; adding its size back gives
      // an offset in the input as given, e.g. 10 becomes 13 after a 3-byte mark.
      return invalid({bad.problem, bad.offset + (form.byteOrderMark ? kUtf8ByteOrderMark.size() : 0)});
    }
    if (forward->headerFailureLine) notes.push_back(ConversionNote::HeaderFailureLine);
    Converted converted;
    converted.output = std::move(forward->bytes);
    for (const ConversionNote& note : notes) converted.notes.push_back(NoteLine(note));
    if (warn && HasOnlyLrcTimeTags(bytes)) converted.notes.push_back(LrcTagsNote(inputName));
    converted.warnings = ForwardWarningLines(lateLines, allWarnings);
    return converted;
  }

  Expected<FormedText, BadBytes> decoded = DecodeToConversionForm(input, encoding);
  if (!decoded) return invalid(decoded.error());
  // Swapping with an empty string gives back the raw bytes' memory before the conversion, so raw
  // and decoded text are not both held; nothing below reads `input` again.
  std::string().swap(input);
  Converted converted;
  if (warn && readsOwnText && HasOnlyLrcTimeTags(decoded->body)) converted.notes.push_back(LrcTagsNote(inputName));
  // The warning is given when --to asks for a lyric file but no line opens with a time tag, so
  // that file would hold no lyrics.
  if (warn && files.to && !HasScriptLine(decoded->body)) {
    converted.warnings.push_back(NothingToWriteWarning(files.to->name));
  }
  Expected<ConversionOutcome, ConversionRefusal> outcome =
      ConvertText({std::move(decoded->body), decoded->form, options, files, true, warn});
  // A result too large is the one refusal.
  if (!outcome) return Unexpected{tooLarge};
  for (const ConversionNote& note : outcome->notes) converted.notes.push_back(NoteLine(note));
  for (std::string& warning : WarningLines(*outcome, allWarnings)) converted.warnings.push_back(std::move(warning));
  // The result is written in the input's encoding; a character it cannot write fails the whole
  // conversion with kFailed.
  Encoded encoded = EncodeFromConversionForm(std::move(outcome->text), outcome->form, encoding);
  if (!encoded) {
    return Unexpected{Failure{kFailed, UnwritableMessage(encoding, encoded.error())}};
  }
  converted.output = std::move(*encoded);
  return converted;
}

}  // namespace

Expected<Converted, Failure> ConvertBytes(std::string input, std::string_view inputName, const Encoding& encoding,
                                          ConvertOptions options, bool warn, const LyricFiles& files,
                                          bool allWarnings) {
  Expected<Converted, Failure> converted =
      ConvertIn(std::move(input), inputName, encoding, options, warn, files, allWarnings);
  // Only a successful conversion in a guessed encoding gets this note, and it goes first.
  if (converted && encoding.origin == EncodingOrigin::Guessed) {
    converted->notes.insert(converted->notes.begin(), EncodingNote(encoding, inputName));
  }
  return converted;
}

}  // namespace mirelune::cli
