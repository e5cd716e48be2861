/*
 * Runs one conversion request to an outcome. ConvertText copies the request's form into the
 * outcome and, when asked, applies the input rule to the raw text. Convert then takes one of three
 * paths: writing the reverse mode's display lines as a lyric file, converting the converter's own
 * text, or reading an LRC file and converting its text forward. A ConversionTooLarge thrown on any
 * path becomes a TooLarge refusal. After that, a \_q result without its header marker earns a
 * note.
 */
#include "service/conversion_service.h"

#include <utility>

#include "convert/lyrics_header.h"
#include "convert/result_limit.h"
#include "convert/run_conversion.h"
#include "formats/display_lines.h"

namespace mirelune {
namespace {

bool IsForward(const ConvertOptions& options) { return !options.OmakeMode && !options.ReverseMode; }

// The conversion itself, on a request whose input rule is applied.
std::u16string Convert(ConversionRequest& request, ConversionOutcome& outcome) {
  const ConvertOptions& options = request.options;
  // With a file to write, the written file is the whole result, so no late lines are looked for;
  // precision falls back to 2.
  if (request.files.to) {
    // The reverse mode's display lines, read straight from the script.
    return request.files.to->write(formats::ReadDisplayLines(request.text, options),
                                   request.files.precision.value_or(2));
  }
  // A null report tells ConvertForward not to look for late lines.
  LateLineReport* const lateLines = request.findProblems ? &outcome.lateLines : nullptr;
  if (!request.files.from) {
    if (IsForward(options)) return ConvertForward(request.text, options, lateLines);
    // Reverse and segment modes take the text over by move instead of copying it.
    return RunConversionOnOwnText(std::move(request.text), options);
  }

  formats::LrcText read = request.files.from->read(request.text);
  // Frees the request's text once read, since only the reading's text is converted from here.
  std::u16string().swap(request.text);
  std::u16string result = ConvertForward(read.text, options, lateLines);
  if (request.findProblems) {
    outcome.lrcWarnings = std::move(read.warnings);
    // The user knows the lines of the file, not those of its reading.
    for (LateLine& late : outcome.lateLines.late) {
      late.written = WrittenTag(read, late.line - 1);
      late.line = read.sourceLines.at(late.line - 1);
    }
    for (DroppedTag& dropped : outcome.lateLines.droppedTags) dropped.line = read.sourceLines.at(dropped.line - 1);
  }
  return result;
}

}  // namespace

void ApplyInputRule(bool headerAsksForQTag, ConvertOptions& options, std::vector<ConversionNote>& notes) {
  if (!headerAsksForQTag) return;
  // The note keeps the speed asked for, so it must be taken before the speed is zeroed.
  notes.emplace_back(ConversionNote::QTagFromHeader, options.MasSpeed);
  options.QTag = true;
  options.MasSpeed = 0;
}

std::u16string TextInForm(const ConversionOutcome& outcome) { return FromConversionForm(outcome.text, outcome.form); }

Expected<ConversionOutcome, ConversionRefusal> ConvertText(ConversionRequest request) {
  ConversionOutcome outcome;
  outcome.form = request.form;
  if (request.applyInputRule) {
    ApplyInputRule(LyricsHeaderAsksForQTag(request.text), request.options, outcome.notes);
  }
  try {
    outcome.text = Convert(request, outcome);
  } catch (const ConversionTooLarge&) {
    return Unexpected{ConversionRefusal{ConversionRefusal::Kind::TooLarge}};
  }
  // Checks the converted text, after every path, for the failure the header stage reports.
  if (request.options.QTag && LyricsHeaderLacksMarker(outcome.text)) {
    outcome.notes.push_back(ConversionNote::HeaderFailureLine);
  }
  return outcome;
}

}  // namespace mirelune
